#pragma once
// What the host's own files reach inside an Application beyond its object model: the list of
// open workbooks, the clipboard, Evaluate with a sheet as context. Private to src/host: tools
// and front ends see only application.h.

#include <memory>
#include <string_view>
#include <vector>

#include "host/application.h"
#include "host/evaluation.h"

namespace host {

struct WorkbookData;
struct ClipboardData;

namespace internal {

struct ApplicationAccess {
    static std::vector<std::shared_ptr<WorkbookData>>& Books(Application& app) { return app.books_; }
    static void SetActiveWorkbook(Application& app, const std::shared_ptr<WorkbookData>& book) {
        app.activeBook_ = book;
    }
    static int NextWorkbookNumber(Application& app) { return ++app.lastBookNumber_; }
    // What Range.Copy left; null when nothing.
    static std::shared_ptr<ClipboardData>& Clipboard(Application& app) { return app.clipboard_; }
    // The compiled number format codes of this host.
    static const format::FormatCache& FormatCodes(const Application& app) { return *app.formatCodes_; }
    // Evaluate with a sheet as context: names, references, then the calculation engine.
    static Evaluation EvaluateOn(const Application& app, const Worksheet& context,
                                 std::string_view expression) {
        return app.EvaluateOn(context, expression);
    }
};

}  // namespace internal
}  // namespace host
