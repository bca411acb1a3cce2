#pragma once
// Workbooks, Workbook, Names and Name.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "host/range.h"
#include "host/window.h"
#include "host/worksheet.h"

namespace host {

struct WorkbookData;
class Application;

// A workbook-level name. The handle keeps the name's text and finds it again on every use;
// a deleted name raises error 1004.
class Name {
public:
    Name(std::shared_ptr<WorkbookData> book, std::string name);

    std::string GetName() const;
    std::string RefersTo() const;  // "=Sheet1!$A$1", "=#REF!" once the cells are deleted
    host::Range RefersToRange() const;
    bool Visible() const;
    void SetVisible(bool visible) const;
    void Delete() const;

private:
    size_t IndexInBook() const;
    std::shared_ptr<WorkbookData> book_;
    std::string name_;
};

class Names {
public:
    explicit Names(std::shared_ptr<WorkbookData> book);

    int Count() const;
    Name Item(std::string_view name) const;  // letter case ignored; error 1004 when missing
    Name Item(int index) const;              // from 1, in alphabetical order
    std::optional<Name> Find(std::string_view name) const;
    // Defines or redefines a name; refersTo is "=Sheet1!$A$1" (or any formula text).
    Name Add(const std::string& name, const std::string& refersTo, bool visible = true) const;
    Name Add(const std::string& name, const host::Range& refersTo, bool visible = true) const;

private:
    std::shared_ptr<WorkbookData> book_;
};

class Workbook {
public:
    explicit Workbook(std::shared_ptr<WorkbookData> data);

    std::string Name() const;
    host::Sheets Sheets() const;
    host::Sheets Worksheets() const;
    host::Names Names() const;
    host::Worksheet ActiveSheet() const;
    host::Window Window() const;
    void Activate() const;
    // False once the workbook has changed since it was created or last marked saved; a
    // recalculation changes nothing. SetSaved(true) is what saving will do.
    bool Saved() const;
    void SetSaved(bool saved) const;
    // How many changes the workbook has taken since it was created.
    uint64_t ChangeCount() const;

    const std::shared_ptr<WorkbookData>& Data() const;  // raises when closed
    friend bool operator==(const Workbook& a, const Workbook& b) { return a.data_ == b.data_; }

private:
    std::shared_ptr<WorkbookData> data_;
};

class Workbooks {
public:
    explicit Workbooks(Application* app) : app_(app) {}

    int Count() const;
    Workbook Item(int index) const;
    Workbook Item(std::string_view name) const;
    Workbook operator()(int index) const { return Item(index); }
    // A new workbook "BookN" with one worksheet "Sheet1"; it becomes the active workbook.
    Workbook Add() const;

private:
    Application* app_;
};

// Checks a name for a workbook name: starts with a letter, "_" or "\", no spaces, not a cell
// reference, at most 255 characters.
bool IsValidDefinedName(std::string_view name);

}  // namespace host
