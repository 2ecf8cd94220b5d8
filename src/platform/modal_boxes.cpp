// Message boxes and the file-open dialog.
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHeaderView>
#include <QMessageBox>
#include <QRegularExpression>
#include <QScreen>
#include <QSpacerItem>
#include <QTreeView>
#include <QWindow>
#include <algorithm>
#include <limits>

#include "platform/dialogs.h"
#include "platform/modal_responder.h"
#include "platform/modal_wait.h"
#include "platform/window_qt.h"

namespace kelto {
namespace {

QString QtText(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<int>(text.size()));
}

// The width a top-level window owned by owner needs so that the window manager shows
// caption whole in its title bar: the caption in the desktop's title font, bold as most
// window managers draw it, beside the window's icon and its buttons (minimize, maximize and
// close: some window managers offer all three whatever a window asks for). Each of those
// is about as wide as the title bar is high, the owner's title bar tells how high that is
// once the window manager has framed it, and six of them leave room for the padding too.
int WidthForCaption(const QString& caption, const QWidget* owner) {
  QFont font = QFontDatabase::systemFont(QFontDatabase::TitleFont);
  font.setBold(true);
  const QFontMetrics metrics(font);
  int titleBar = metrics.height();
  int sides = 0;
  if (owner != nullptr && owner->windowHandle() != nullptr) {
    const QMargins frame = owner->windowHandle()->frameMargins();
    titleBar = std::max(titleBar, frame.top());
    sides = frame.left() + frame.right();
  }
  const int widest = owner != nullptr && owner->screen() != nullptr
                         ? owner->screen()->availableGeometry().width()
                         : std::numeric_limits<int>::max();
  return std::min(metrics.horizontalAdvance(caption) + 6 * titleBar, widest) - sides;
}

// Widens a message box (its own layout sizes it to its text and buttons) to at least
// width.
void KeepWidth(QMessageBox& box, int width) {
  auto* grid = qobject_cast<QGridLayout*>(box.layout());
  if (grid == nullptr) return;
  const QMargins margins = grid->contentsMargins();
  grid->addItem(new QSpacerItem(std::max(0, width - margins.left() - margins.right()), 0),
                grid->rowCount(), 0, 1, std::max(1, grid->columnCount()));
}

// The responder's handle on a message box: every way out answers IDOK.
class MessageBoxView : public ModalView {
 public:
  MessageBoxView(std::string_view text, std::string_view caption, MessageIcon icon)
      : text_(text), caption_(caption), icon_(icon) {}

  ModalKind Kind() const override { return ModalKind::MessageBox; }
  std::int32_t TemplateId() const override { return 0; }
  WindowHandle Handle() const override { return {}; }
  std::string Caption() const override { return caption_; }
  std::vector<ModalControl> Controls() const override {
    std::vector<ModalControl> list;
    if (icon_ != MessageIcon::None) {
      ModalControl picture;
      picture.kind = ControlKind::Icon;
      picture.text = icon_ == MessageIcon::Warning       ? "warning"
                     : icon_ == MessageIcon::Information ? "information"
                                                         : "error";
      list.push_back(picture);
    }
    ModalControl text;
    text.kind = ControlKind::LeftText;
    text.text = text_;
    list.push_back(text);
    ModalControl ok;
    ok.id = IDOK;
    ok.kind = ControlKind::DefaultPushButton;
    ok.text = "OK";
    list.push_back(ok);
    return list;
  }
  bool Press(std::int32_t id) override { return id == IDOK && End(); }
  bool SetChecked(std::int32_t, bool) override { return false; }
  bool Scroll(std::int32_t, std::uint16_t, std::int32_t) override { return false; }
  bool PressEnter() override { return End(); }
  bool PressEscape() override { return End(); }
  bool PressCloseBox() override { return End(); }
  bool ChooseFile(const std::string&) override { return false; }
  bool IsOpen() const override { return open_; }
  std::int32_t Result() const override { return open_ ? 0 : IDOK; }

 private:
  bool End() {
    if (!open_) return false;
    open_ = false;
    return true;
  }

  std::string text_;
  std::string caption_;
  MessageIcon icon_;
  bool open_ = true;
};

// The responder's handle on a file chooser.
class FileChooserView : public ModalView {
 public:
  explicit FileChooserView(const OpenFileRequest& request) : request_(request) {}

  ModalKind Kind() const override { return ModalKind::FileChooser; }
  std::int32_t TemplateId() const override { return 0; }
  WindowHandle Handle() const override { return {}; }
  std::string Caption() const override { return request_.title; }
  std::vector<ModalControl> Controls() const override {
    ModalControl filter;
    filter.kind = ControlKind::LeftText;
    filter.text = request_.filterName + " (" + request_.filterPattern + ")";
    return {filter};
  }
  bool Press(std::int32_t id) override { return id == IDCANCEL && Cancel(); }
  bool SetChecked(std::int32_t, bool) override { return false; }
  bool Scroll(std::int32_t, std::uint16_t, std::int32_t) override { return false; }
  bool PressEnter() override { return false; }
  bool PressEscape() override { return Cancel(); }
  bool PressCloseBox() override { return Cancel(); }
  bool ChooseFile(const std::string& path) override {
    if (!open_ || !FileChoiceAllowed(request_, path)) return false;
    chosen_ = path;
    result_ = IDOK;
    open_ = false;
    return true;
  }
  bool IsOpen() const override { return open_; }
  std::int32_t Result() const override { return result_; }
  const std::optional<std::string>& Chosen() const { return chosen_; }

 private:
  bool Cancel() {
    if (!open_) return false;
    open_ = false;
    result_ = IDCANCEL;
    return true;
  }

  const OpenFileRequest& request_;
  std::optional<std::string> chosen_;
  std::int32_t result_ = 0;
  bool open_ = true;
};

// The non-native file dialog (no desktop portal, works headless), which only accepts a
// choice the request allows.
class FileDialog : public QFileDialog {
 public:
  FileDialog(QWidget* parent, const OpenFileRequest& request)
      : QFileDialog(parent, QtText(request.title)), request_(request) {}

  void accept() override {
    const QStringList files = selectedFiles();
    if (files.size() == 1 && QFileInfo(files.front()).isDir()) {
      QFileDialog::accept();  // opens the folder
      return;
    }
    if (files.size() != 1 || !FileChoiceAllowed(request_, files.front().toStdString())) return;
    QFileDialog::accept();
  }

 private:
  const OpenFileRequest& request_;
};

// The detail view's columns as wide as what they show at the dialog's font: left at the
// widths Qt starts them with, a size, a file type and a date come out cut short ("175...KiB",
// "Win...age"). The name column takes what room is left, and the dialog widens (within the
// screen) once a folder has loaded whose names would not fit.
void FitColumnsToContents(QFileDialog& dialog) {
  auto* view = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
  if (view == nullptr) return;
  QHeaderView* header = view->header();
  header->setStretchLastSection(false);
  header->setSectionResizeMode(0, QHeaderView::Stretch);
  for (int column = 1; column < header->count(); ++column) {
    header->setSectionResizeMode(column, QHeaderView::ResizeToContents);
  }
  auto* model = dialog.findChild<QFileSystemModel*>();
  if (model == nullptr) return;
  QObject::connect(model, &QFileSystemModel::directoryLoaded, view, [&dialog, view, header] {
    // The name column's need, as a view of any kind measures it.
    int needed = static_cast<const QAbstractItemView*>(view)->sizeHintForColumn(0);
    for (int column = 1; column < header->count(); ++column) {
      if (!header->isSectionHidden(column)) needed += header->sectionSize(column);
    }
    const int missing = needed - view->viewport()->width();
    if (missing <= 0) return;
    const QScreen* screen = dialog.screen();
    const int room = screen != nullptr ? screen->availableGeometry().width() : dialog.width();
    dialog.resize(std::min(dialog.width() + missing, std::max(dialog.width(), room)),
                  dialog.height());
  });
}

}  // namespace

std::int32_t ShowMessageBox(WindowHandle owner, std::string_view text, std::string_view caption,
                            MessageIcon icon) {
  EnsurePlatform();
  const ModalWait waitingForAnswer;
  MessageBoxView view(text, caption, icon);
  if (RespondToModal(view, [] {})) return IDOK;
  QMessageBox box(icon == MessageIcon::Warning       ? QMessageBox::Warning
                  : icon == MessageIcon::Error       ? QMessageBox::Critical
                  : icon == MessageIcon::Information ? QMessageBox::Information
                                                     : QMessageBox::NoIcon,
                  QtText(caption), QtText(text), QMessageBox::Ok, ModalParentWidget(owner));
  box.setTextFormat(Qt::PlainText);
  box.setEscapeButton(QMessageBox::Ok);
  KeepWidth(box, WidthForCaption(box.windowTitle(), box.parentWidget()));
  ModalLoopScope waiting(&box);
  box.exec();
  return IDOK;
}

bool FileChoiceAllowed(const OpenFileRequest& request, const std::string& path) {
  if (path.empty()) return false;
  const QFileInfo info(QString::fromStdString(path));
  bool matches = request.filterPattern.empty();
  for (const QString& pattern :
       QString::fromStdString(request.filterPattern).split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
    const QRegularExpression wildcard(
        QRegularExpression::wildcardToRegularExpression(pattern.trimmed()),
        QRegularExpression::CaseInsensitiveOption);
    if (wildcard.match(info.fileName()).hasMatch()) matches = true;
  }
  if (!matches) return false;
  if (request.pathMustExist && !info.absoluteDir().exists()) return false;
  // Whatever is there may be named (a FIFO, a device), but a folder is opened, not chosen.
  if (request.fileMustExist && (!info.exists() || info.isDir())) return false;
  return true;
}

std::optional<std::string> ChooseFileToOpen(WindowHandle owner, const OpenFileRequest& request) {
  EnsurePlatform();
  const ModalWait waitingForAnswer;
  FileChooserView view(request);
  if (RespondToModal(view, [] {})) return view.Chosen();
  FileDialog dialog(ModalParentWidget(owner), request);
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode(request.fileMustExist ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
  // Matches "x.bmp" as well as "X.BMP": the filter is given in one letter case only.
  dialog.setFilter(dialog.filter() & ~QDir::CaseSensitive);
  dialog.setNameFilter(QtText(request.filterName) + " (" +
                       QtText(request.filterPattern).replace(';', ' ') + ")");
  FitColumnsToContents(dialog);
  ModalLoopScope waiting(&dialog);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  const QStringList files = dialog.selectedFiles();
  if (files.size() != 1) return std::nullopt;
  return files.front().toStdString();
}

}  // namespace kelto
