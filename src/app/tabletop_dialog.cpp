/*
 * Previews colour and picture on the live table while the dialog is open. The constructor records
 * the table's colour, picture and switch; the bars, the check box and Browse then write straight
 * to the table, which also serves as the current state that the handlers read back. The table is
 * given a plain pointer to a picture, so the loaded one has to stay alive in loaded_ while the
 * table points to it. CanClose replays the recorded values for IDCANCEL; for other ids the table
 * stays as it is.
 */
#include "app/tabletop_dialog.h"

#include <algorithm>

#include "app/frame_application.h"
#include "app/frame_window.h"
#include "framework/utilities.h"
#include "framework/window_utilities.h"
#include "platform/dialogs.h"
#include "platform/window_system.h"
#include "table/table_window.h"

namespace kelto {
namespace {

WindowHandle FrameOf(const TableFrameHost& host) {
  return host.Window() != nullptr ? host.Window()->Handle() : WindowHandle{};
}

}  // namespace

// The sum may leave the range before the clamp: a page right from 250 gives 260 and ends at 255, a
// line left from 0 gives -1 and ends at 0. Codes not listed, such as SB_ENDSCROLL, answer nothing,
// so the caller leaves the table alone.
std::optional<std::int32_t> ScrolledColourPosition(std::int32_t position, std::uint16_t code,
                                                   std::uint16_t thumb) {
  switch (code) {
    case SB_LINELEFT:
      position -= ColourLineStep;
      break;
    case SB_LINERIGHT:
      position += ColourLineStep;
      break;
    case SB_PAGELEFT:
      position -= ColourPageStep;
      break;
    case SB_PAGERIGHT:
      position += ColourPageStep;
      break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK:
      position = thumb;
      break;
    default:
      return std::nullopt;
  }
  return std::clamp(position, 0, 255);
}

// The saved values are read here, before any control can change the table. savedPicture_ is only
// borrowed and must outlive the dialog, since Cancel hands it to the table again.
TabletopDlg::TabletopDlg(TableFrameHost& host, TableWindow& table, std::string imagePath)
    : Dialog(FrameOf(host), TabletopDialogId),
      host_(host),
      table_(table),
      savedColour_(table.TableColour()),
      savedPicture_(table.Picture()),
      savedUsePicture_(table.UsesPicture()),
      imagePath_(std::move(imagePath)) {}

TabletopDlg::~TabletopDlg() = default;

bool TabletopDlg::OnInitDialog() {
  const bool result = Dialog::OnInitDialog();
  checkBox_ = ItemOf(*this, UseImageCheckBox);
  // The ranges come before SetBarsTo, because a Windows scroll bar keeps its position within its
  // range.
  for (const std::int32_t bar : {RedBar, GreenBar, BlueBar}) {
    SetScrollRange(ItemOf(*this, bar), 0, 255, false);
  }
  SetBarsTo(savedColour_);
  ShowState(imagePath_, savedPicture_);
  return result;
}

std::int32_t TabletopDlg::WindowProc(std::uint32_t message, WParam wParam, LParam lParam) {
  if (message == WM_HSCROLL) {
    Scroll(WindowFromParam(static_cast<std::uintptr_t>(lParam)), LowWord(wParam), HighWord(wParam));
    return 0;
  }
  return Dialog::WindowProc(message, wParam, lParam);
}

std::int32_t TabletopDlg::OnCommand(std::uint16_t id) {
  switch (id) {
    case UseImageCheckBox:
      // Only the switch changes; colour and picture are read back from the table, so earlier
      // choices in this dialog are kept.
      ShowOnTable(table_.TableColour(), table_.Picture(), IsChecked(checkBox_));
      return 0;
    case BrowseButton:
      Browse();
      return 0;
    default:
      return Dialog::OnCommand(id);
  }
}

bool TabletopDlg::CanClose(std::int32_t id) {
  if (id == IDCANCEL) {
    // The table must let go of the picture in loaded_ before that is released with the dialog.
    ShowOnTable(savedColour_, savedPicture_, savedUsePicture_);
    // Set only if Browse fitted the frame; otherwise the frame stays where the player has it.
    if (frameBeforeFit_) {
      MoveNativeWindow(FrameOf(host_), frameBeforeFit_->left, frameBeforeFit_->top,
                       RectWidth(*frameBeforeFit_), RectHeight(*frameBeforeFit_));
    }
    if (TheFrameApplication != nullptr) TheFrameApplication->SetImagePath(imagePath_);
    SetBarsTo(savedColour_);
    // Comes after ShowOnTable, because ShowState takes the check box from the table and not from
    // its arguments.
    ShowState(imagePath_, savedPicture_);
  }
  return Dialog::CanClose(id);
}

// An empty path shows the no-image text, a picture of 640 by 480 shows "(640 x 480 pixels)", and a
// path without a picture leaves the size blank.
void TabletopDlg::ShowState(const std::string& path, const Bitmap* picture) {
  std::string info;
  if (path.empty()) {
    info = "(" + LoadText(NoImageString) + ")";
  } else if (picture != nullptr) {
    info = "(" + IntText(picture->Width()) + " x " + IntText(picture->Height()) + " pixels)";
  }
  SetText(ItemOf(*this, ImageInfoText), info);
  SetText(ItemOf(*this, ImageFileText), FileNameOf(path));
  SetText(ItemOf(*this, ImageFolderText), DirectoryOf(path));
  SetChecked(checkBox_, table_.UsesPicture());
  EnableControl(checkBox_, table_.Picture() != nullptr);
}

void TabletopDlg::Scroll(WindowHandle bar, std::uint16_t code, std::uint16_t thumb) {
  const WindowHandle red = ItemOf(*this, RedBar);
  const WindowHandle green = ItemOf(*this, GreenBar);
  const WindowHandle blue = ItemOf(*this, BlueBar);
  if (!bar || (bar != red && bar != green && bar != blue)) return;
  const auto position = ScrolledColourPosition(ScrollPosition(bar), code, thumb);
  if (!position) return;
  // The new position is stored first, because the colour is put together by reading all three bars
  // back. With bars at 0, 128, 0, moving red to 10 gives 10, 128, 0.
  SetScrollPosition(bar, *position, true);
  const auto byte = [](WindowHandle b) { return static_cast<std::uint8_t>(ScrollPosition(b)); };
  const Colour colour = PaletteRgb(byte(red), byte(green), byte(blue));
  if (table_.UsesPicture() && table_.Picture() != nullptr) {
    // The picture covers the whole table, so the colour shows only once the picture is
    // switched off: the table is not painted again (a large picture stretched anew) for
    // every step of a thumb that changes nothing in sight.
    table_.SetTableColour(colour);
    return;
  }
  ShowOnTable(colour, table_.Picture(), table_.UsesPicture());
}

void TabletopDlg::SetBarsTo(Colour colour) {
  SetScrollPosition(ItemOf(*this, RedBar), RedOf(colour), false);
  SetScrollPosition(ItemOf(*this, GreenBar), GreenOf(colour), false);
  SetScrollPosition(ItemOf(*this, BlueBar), BlueOf(colour), false);
}

void TabletopDlg::Browse() {
  OpenFileRequest request;
  request.title = LoadText(SelectImageString);
  request.filterName = "Image (BMP)";
  request.filterPattern = "*.BMP";
  const std::optional<std::string> path = ChooseFileToOpen(Handle(), request);
  // Up to the check box below nothing has been changed, so a cancelled choice or a file that does
  // not load leaves table, frame and path as they were.
  if (!path) return;
  std::unique_ptr<Bitmap> picture = LoadBitmapFile(*path);
  if (picture == nullptr) {
    ShowMessageBox(Handle(), LoadText(ImageProblemString), LoadText(ImageProblemCaption),
                   MessageIcon::Warning);
    return;
  }
  SetChecked(checkBox_, true);
  const bool usePicture = IsChecked(checkBox_);
  table_.SetBackground(table_.TableColour(), picture.get(), usePicture);
  // The table refers to the new picture now, so the one loaded before can go.
  loaded_ = std::move(picture);
  const WindowHandle frame = FrameOf(host_);
  if (CanFitToImage(frame, usePicture, loaded_.get())) {
    // Only the first fit is recorded; a second picture would otherwise overwrite the rectangle
    // with one already fitted, and Cancel would return to that.
    if (!frameBeforeFit_) frameBeforeFit_ = WindowRect(frame);
    FitClientToImage(frame, *loaded_);
  }
  table_.InvalidateArea(Rect{0, 0, table_.ClientWidthOf(), table_.ClientHeightOf()});
  ShowState(*path, loaded_.get());
  // The application gets the new path at once, while imagePath_ keeps the opening one for Cancel.
  if (TheFrameApplication != nullptr) TheFrameApplication->SetImagePath(*path);
}

void TabletopDlg::ShowOnTable(Colour colour, const Bitmap* picture, bool usePicture) {
  table_.SetBackground(colour, picture, usePicture);
  table_.InvalidateArea(Rect{0, 0, table_.ClientWidthOf(), table_.ClientHeightOf()});
}

}  // namespace kelto
