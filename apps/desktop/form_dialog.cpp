/*
 * Keeps a form's model and its Qt widgets in step, in both directions. Build makes the widgets
 * once, files them by control name and wires their signals to Fire. Fire runs the model's event,
 * has Sync rewrite the widgets from the model, then calls the after-event callback. While Sync
 * writes, syncing_ stops the signals it causes from coming back as events. Once Detach has set
 * detached_, neither Fire nor Sync does anything more, and the dialog may really close.
 */
#include "form_dialog.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>

#include "runtime/error.h"
#include "ui/forms.h"

namespace desktop {
namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

// Form designers place controls in points; the screen counts pixels at 96 per inch.
int Px(double points) { return int(points * 96.0 / 72.0 + 0.5); }

// Each number is rounded on its own, so edges can differ by a pixel: left 10 and width 10 points
// give 13 + 13 = 26 pixels, while a neighbour placed at 20 points starts at pixel 27.
QRect Place(const ui::Layout& l) { return QRect(Px(l.left), Px(l.top), Px(l.width), Px(l.height)); }

// &H00BBGGRR& colours of the toolkit.
QColor ColorOf(long bgr) { return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF)); }

// Sets both roles because labels and pages fill from Window but push buttons from Button. Without
// auto-fill a plain child widget would leave its background unpainted. Red is the low byte:
// 0x0000FF paints red.
void Paint(QWidget* w, long bgr) {
    QPalette p = w->palette();
    p.setColor(QPalette::Window, ColorOf(bgr));
    p.setColor(QPalette::Button, ColorOf(bgr));
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

}  // namespace

FormDialog::FormDialog(std::shared_ptr<ui::UserForm> form, std::function<void()> afterEvent,
                       QWidget* parent)
    : QDialog(parent), form_(std::move(form)), afterEvent_(std::move(afterEvent)) {
    // The parameters have been moved from by now, so the body must go through form_; `form` is
    // empty.
    setObjectName(Q(form_->Name()));
    setWindowTitle(Q(form_->Caption()));
    setFixedSize(Px(form_->Width()), Px(form_->Height()));
    Paint(this, form_->BackColor());
    QFont font(QStringLiteral("宋体"));
    font.setPointSize(9);
    setFont(font);
    Build();
}

// A container name not filed yet yields the dialog itself, so a container has to be built before
// the controls it holds or they land on the dialog.
QWidget* FormDialog::ContainerFor(const ui::Control& c) {
    auto it = containers_.find(c.Container());
    return it == containers_.end() ? this : it->second;
}

// Runs once, from the constructor. The handlers capture raw control pointers, so the model's
// controls must outlive every event the dialog can still fire.
void FormDialog::Build() {
    // Containers first, so that the controls inside them find their parent.
    for (ui::Control* c : form_->Controls()) {
        if (c->Kind() == ui::ControlKind::MultiPage) {
            auto* m = static_cast<ui::MultiPage*>(c);
            auto* tabs = new QTabWidget(ContainerFor(*c));
            for (size_t i = 0; i < m->Pages().size(); ++i) {
                auto* page = new QWidget(tabs);
                Paint(page, c->BackColor());
                tabs->addTab(page, Q(m->Pages()[i]));
                // Pages are filed under the model's page names, next to the frames, so a control
                // finds its page through Container() just as it finds a frame.
                containers_[m->PageName(int(i))] = page;
            }
            // Connected after the pages are added, because adding the first page already emits
            // currentChanged and would fire a page change nobody made.
            QObject::connect(tabs, &QTabWidget::currentChanged, this, [this, m](int page) {
                if (!syncing_) Fire([m, page] { m->SetValue(page); });
            });
            widgets_[c->Name()] = tabs;
        }
    }
    for (int pass = 0; pass < 2; ++pass) {
        for (ui::Control* c : form_->Controls()) {
            if (c->Kind() == ui::ControlKind::MultiPage || widgets_.count(c->Name())) continue;
            const bool frame = c->Kind() == ui::ControlKind::Frame;
            // Pass 0 lets through frames alone and pass 1 the rest: a label in pass 0 compares
            // true with false and is skipped, in pass 1 false with false and is built.
            if ((pass == 0) != frame) continue;  // frames first, then what they hold
            QWidget* parent = ContainerFor(*c);
            QWidget* w = nullptr;
            using K = ui::ControlKind;
            switch (c->Kind()) {
                case K::Frame: {
                    auto* box = new QGroupBox(Q(c->Caption()), parent);
                    containers_[c->Name()] = box;
                    w = box;
                    break;
                }
                case K::Label: {
                    auto* label = new QLabel(Q(c->Caption()), parent);
                    label->setWordWrap(true);
                    // A QLabel has no clicked signal, so eventFilter turns the mouse release into
                    // the control's Press.
                    label->installEventFilter(this);
                    w = label;
                    break;
                }
                case K::TextBox: {
                    auto* t = static_cast<ui::TextBox*>(c);
                    auto* edit = new QLineEdit(parent);
                    // textEdited reports only what the user types, so the setText in Sync does not
                    // come back here as an edit.
                    QObject::connect(edit, &QLineEdit::textEdited, this, [this, t](const QString& s) {
                        Fire([t, s] { t->SetText(s.toStdString()); });
                    });
                    w = edit;
                    break;
                }
                case K::CommandButton: {
                    auto* b = static_cast<ui::CommandButton*>(c);
                    auto* button = new QPushButton(Q(c->Caption()), parent);
                    // Inside a dialog push buttons are auto-default, and Enter in a text field
                    // would press one without the model having asked for it.
                    button->setAutoDefault(false);
                    QObject::connect(button, &QPushButton::clicked, this, [this, b] { Fire([b] { b->Press(); }); });
                    w = button;
                    break;
                }
                case K::CheckBox: {
                    auto* b = static_cast<ui::CheckBox*>(c);
                    auto* box = new QCheckBox(Q(c->Caption()), parent);
                    // Qt has already flipped the box when clicked arrives. Press lets the model
                    // decide, and the Sync that follows sets the box to the model's value, even if
                    // that undoes the flip.
                    QObject::connect(box, &QCheckBox::clicked, this, [this, b] { Fire([b] { b->Press(); }); });
                    w = box;
                    break;
                }
                case K::OptionButton: {
                    auto* o = static_cast<ui::OptionButton*>(c);
                    auto* radio = new QRadioButton(Q(c->Caption()), parent);
                    radio->setAutoExclusive(false);  // the model keeps the groups
                    QObject::connect(radio, &QRadioButton::clicked, this, [this, o] { Fire([o] { o->Press(); }); });
                    w = radio;
                    break;
                }
                case K::ComboBox: {
                    auto* b = static_cast<ui::ComboBox*>(c);
                    auto* combo = new QComboBox(parent);
                    combo->setEditable(b->Style() != 2);
                    // activated comes from a user's choice, not from setCurrentIndex, so refilling
                    // the list in Sync picks nothing in the model.
                    QObject::connect(combo, qOverload<int>(&QComboBox::activated), this, [this, b](int i) {
                        Fire([b, i] { b->SetListIndex(i); });
                    });
                    // A combo that is not editable has no line edit: lineEdit() returns null for
                    // it.
                    if (combo->isEditable())
                        QObject::connect(combo->lineEdit(), &QLineEdit::textEdited, this, [this, b](const QString& s) {
                            Fire([b, s] { b->SetText(s.toStdString()); });
                        });
                    w = combo;
                    break;
                }
                case K::ListBox: {
                    auto* b = static_cast<ui::ListBox*>(c);
                    auto* list = new QListWidget(parent);
                    QObject::connect(list, &QListWidget::itemChanged, this, [this, b, list](QListWidgetItem* item) {
                        if (syncing_) return;
                        // Row and check state are read before Fire, because Fire ends in Sync,
                        // whose list->clear() deletes `item`.
                        const int row = list->row(item);
                        const bool on = item->checkState() == Qt::Checked;
                        Fire([b, row, on] { b->SetSelected(row, on); });
                    });
                    QObject::connect(list, &QListWidget::itemClicked, this, [this, b, list](QListWidgetItem* item) {
                        // Option-style lists report through itemChanged above. Handling the click
                        // as well would toggle the row a second time and cancel the tick.
                        if (syncing_ || b->ListStyle() == ui::fmListStyleOption) return;
                        const int row = list->row(item);
                        // With single selection the click moves the list index; otherwise it
                        // inverts the row's selection as the model holds it, not as the widget
                        // shows it.
                        if (b->MultiSelect() == ui::fmMultiSelectSingle) Fire([b, row] { b->SetListIndex(row); });
                        else Fire([b, row] { b->SetSelected(row, !b->Selected(row)); });
                    });
                    w = list;
                    break;
                }
                case K::SpinButton: {
                    auto* s = static_cast<ui::SpinButton*>(c);
                    auto* box = new QWidget(parent);
                    auto* up = new QToolButton(box);
                    auto* down = new QToolButton(box);
                    up->setArrowType(Qt::UpArrow);
                    down->setArrowType(Qt::DownArrow);
                    up->setObjectName("up");
                    down->setObjectName("down");
                    // The lower button takes the odd pixel: a height of 25 gives up 12 pixels and
                    // down 13, starting at 12, with no gap between them.
                    const QRect r = Place(c->Geometry());
                    up->setGeometry(0, 0, r.width(), r.height() / 2);
                    down->setGeometry(0, r.height() / 2, r.width(), r.height() - r.height() / 2);
                    QObject::connect(up, &QToolButton::clicked, this, [this, s] { Fire([s] { s->PressUp(); }); });
                    QObject::connect(down, &QToolButton::clicked, this, [this, s] { Fire([s] { s->PressDown(); }); });
                    w = box;
                    break;
                }
                case K::Image: {
                    auto* label = new QLabel(parent);
                    label->setFrameShape(QFrame::Box);
                    label->setAlignment(Qt::AlignCenter);
                    // Without tracking Qt sends mouse moves only while a button is held, and Hover
                    // would miss plain pointing.
                    label->setMouseTracking(true);
                    label->installEventFilter(this);
                    w = label;
                    break;
                }
                case K::MultiPage: break;
            }
            if (!w) continue;
            w->setObjectName(Q(c->Name()));
            if (c->Kind() != K::TextBox && c->Kind() != K::ComboBox && c->Kind() != K::ListBox)
                Paint(w, c->BackColor());
            widgets_[c->Name()] = w;
        }
    }
    // The widgets have no geometry, list items or values until this first Sync.
    Sync();
}

// Rewrites every widget from the model rather than tracking what changed, since one event may
// alter any control of the form.
void FormDialog::Sync() {
    if (detached_) return;
    syncing_ = true;
    for (ui::Control* c : form_->Controls()) {
        auto it = widgets_.find(c->Name());
        // Widgets are made in Build alone, so a control that has none is passed over.
        if (it == widgets_.end()) continue;
        QWidget* w = it->second;
        w->setGeometry(Place(c->Geometry()));
        w->setVisible(c->Visible());
        w->setEnabled(c->Enabled());
        using K = ui::ControlKind;
        switch (c->Kind()) {
            case K::Label: static_cast<QLabel*>(w)->setText(Q(c->Caption())); break;
            case K::Frame: static_cast<QGroupBox*>(w)->setTitle(Q(c->Caption())); break;
            case K::CommandButton: static_cast<QPushButton*>(w)->setText(Q(c->Caption())); break;
            case K::TextBox: {
                auto* t = static_cast<ui::TextBox*>(c);
                auto* edit = static_cast<QLineEdit*>(w);
                // Written only when different: setText moves the cursor to the end, which would
                // throw the user out of the middle of the text after each key typed.
                if (edit->text().toStdString() != t->Text()) edit->setText(Q(t->Text()));
                edit->setEchoMode(t->PasswordChar().empty() ? QLineEdit::Normal : QLineEdit::Password);
                break;
            }
            case K::CheckBox: {
                auto* box = static_cast<QCheckBox*>(w);
                box->setText(Q(c->Caption()));
                box->setChecked(static_cast<ui::CheckBox*>(c)->Value());
                break;
            }
            case K::OptionButton: {
                auto* radio = static_cast<QRadioButton*>(w);
                radio->setText(Q(c->Caption()));
                // Unchecking works because Build turned auto-exclusion off; Qt refuses to uncheck
                // the checked button of an exclusive group.
                radio->setChecked(static_cast<ui::OptionButton*>(c)->Value());
                break;
            }
            case K::ComboBox: {
                auto* b = static_cast<ui::ComboBox*>(c);
                auto* combo = static_cast<QComboBox*>(w);
                combo->blockSignals(true);
                combo->clear();
                for (const auto& item : b->Items()) combo->addItem(Q(item));
                combo->setCurrentIndex(b->ListIndex());
                // Must follow setCurrentIndex, which puts the chosen item's text in the line and
                // would overwrite text that matches no item.
                if (combo->isEditable()) combo->setEditText(Q(b->Text()));
                combo->blockSignals(false);
                break;
            }
            case K::ListBox: {
                auto* b = static_cast<ui::ListBox*>(c);
                auto* list = static_cast<QListWidget*>(w);
                // Creating items and setting their check state would emit itemChanged for each
                // row. The signals are blocked until the list is complete.
                list->blockSignals(true);
                list->clear();
                for (int i = 0; i < b->ListCount(); ++i) {
                    auto* item = new QListWidgetItem(Q(b->List(i)), list);
                    if (b->ListStyle() == ui::fmListStyleOption) {
                        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
                        item->setCheckState(b->Selected(i) ? Qt::Checked : Qt::Unchecked);
                    } else {
                        item->setSelected(b->Selected(i));
                    }
                }
                list->blockSignals(false);
                break;
            }
            case K::MultiPage: {
                auto* tabs = static_cast<QTabWidget*>(w);
                // This can emit currentChanged; the handler sees syncing_ set and leaves the model
                // alone.
                tabs->setCurrentIndex(static_cast<ui::MultiPage*>(c)->Value());
                break;
            }
            case K::Image: {
                auto* label = static_cast<QLabel*>(w);
                const std::string& picture = static_cast<ui::Image*>(c)->Picture();
                // Picture is tried as an image file, and its text is shown when it does not load.
                // The geometry set above already gives the label its final size for scaling: a 200
                // by 100 picture in an 80 by 80 label becomes 80 by 40.
                QPixmap pixmap(Q(picture));
                if (!pixmap.isNull()) label->setPixmap(pixmap.scaled(label->size(), Qt::KeepAspectRatio));
                else label->setText(Q(picture));
                break;
            }
            case K::SpinButton: break;
        }
    }
    setWindowTitle(Q(form_->Caption()));
    syncing_ = false;
}

// Handlers do not nest through Sync: a signal raised while the widgets are being written is
// dropped here.
void FormDialog::Fire(const std::function<void()>& event) {
    if (syncing_ || detached_) return;
    // A tool's error never escapes into Qt's event loop; the form shows what it reached.
    auto keep = form_;
    runtime::TryStep(event);
    // The event may have unloaded the form and detached this dialog. The widgets are then left as
    // they are, but the after-event callback still runs so that the rest of the screen catches up.
    if (!detached_) Sync();
    if (afterEvent_) afterEvent_();
}

// There is no way back from this. It has to come before close() if the dialog is to go away, since
// closeEvent otherwise refuses and asks the form.
void FormDialog::Detach() { detached_ = true; }

// Null for an unknown name. Pages of a tab control are filed in containers_ only, so they are not
// found here.
QWidget* FormDialog::Widget(const std::string& controlName) const {
    auto it = widgets_.find(controlName);
    return it == widgets_.end() ? nullptr : it->second;
}

void FormDialog::closeEvent(QCloseEvent* event) {
    if (detached_) return event->accept();
    // The close box asks the form (QueryClose may cancel); the form unloads itself.
    event->ignore();
    // The lambda holds its own reference to the form, which therefore lasts until CloseBox
    // returns.
    Fire([f = form_] { f->CloseBox(); });
}

// QDialog's own reject would hide the dialog without a close event, and the form would never be
// asked.
void FormDialog::reject() { close(); }

// Finds the control by searching for the watched widget. Build installs the filter on labels and
// images only, and the event is still passed on after the model has had it.
bool FormDialog::eventFilter(QObject* watched, QEvent* event) {
    for (ui::Control* c : form_->Controls()) {
        auto it = widgets_.find(c->Name());
        if (it == widgets_.end() || it->second != watched) continue;
        if (c->Kind() == ui::ControlKind::Image) {
            auto* image = static_cast<ui::Image*>(c);
            if (event->type() == QEvent::MouseMove) {
                auto* m = static_cast<QMouseEvent*>(event);
                // Px backwards but without rounding, measured from the label's top left: pixel 40
                // becomes 30 points.
                const double x = m->position().x() * 72.0 / 96.0, y = m->position().y() * 72.0 / 96.0;
                Fire([image, x, y] { image->Hover(x, y); });
            } else if (event->type() == QEvent::MouseButtonRelease) {
                Fire([image] { image->Press(); });
            }
        } else if (c->Kind() == ui::ControlKind::Label && event->type() == QEvent::MouseButtonRelease) {
            auto* label = static_cast<ui::Label*>(c);
            Fire([label] { label->Press(); });
        }
        // Leaves the loop right after the match: the handler just run may have changed the form's
        // controls, so the walk must not go on.
        break;
    }
    return QDialog::eventFilter(watched, event);
}

}  // namespace desktop
