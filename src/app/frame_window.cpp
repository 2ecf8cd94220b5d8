#include "app/frame_window.h"

#include <algorithm>

#include "app/frame_application.h"
#include "app/tabletop_dialog.h"
#include "framework/about_dialog.h"
#include "framework/utilities.h"
#include "framework/window_utilities.h"
#include "platform/menus.h"
#include "platform/window_system.h"
#include "table/drag.h"
#include "table/table_window.h"

namespace kelto {

std::int32_t AppWindow::OnCommand(std::uint16_t id) {
  if (id == CmdQuit) {
    PostQuit(0);
    return 0;
  }
  return PlacedWindow::OnCommand(id);
}

std::int32_t AppWindow::WindowProc(std::uint32_t message, WParam wParam, LParam lParam) {
  if (message == WM_DESTROY) {
    PostQuit(0);
    return 0;
  }
  return PlacedWindow::WindowProc(message, wParam, lParam);
}

std::int32_t TableFrame::OnCommand(std::uint16_t id) {
  switch (id) {
    case CmdSoundEffects:
      SetSoundOn(!SoundOn());
      CheckItem(GetMenuOf(*this), CmdSoundEffects, SoundOn());
      if (TheApplication != nullptr) TheApplication->WriteBool("", "Sound", SoundOn());
      return 0;
    case CmdInformation:
      return ShowInformation(*this);
    default:
      return AppWindow::OnCommand(id);
  }
}

std::int32_t TableFrame::WindowProc(std::uint32_t message, WParam wParam, LParam lParam) {
  if (message == WM_GETMINMAXINFO) {
    auto* info = reinterpret_cast<MinMaxInfo*>(lParam);
    if (info != nullptr) info->minTrackSize = Point{MinTrackWidth(), MinTrackHeight()};
    return 0;
  }
  return AppWindow::WindowProc(message, wParam, lParam);
}

std::int32_t TableFrame::OnSize(std::int32_t kind, std::int16_t width, std::int16_t height) {
  if (kind == SIZE_RESTORED || kind == SIZE_MAXIMIZED) {
    const TableWindow* table = TableWindowOf(MainHost());
    if (table != nullptr && table->Handle()) {
      MoveNativeWindow(table->Handle(), 0, 0, width, height, true);
    }
  }
  return AppWindow::OnSize(kind, width, height);
}

FrameWindow::FrameWindow() {
  WindowPlacement& placement = Placement();
  if (placement.w == NotStored || placement.h == NotStored) {
    placement.w = DefaultFrameWidth;
    placement.h = DefaultFrameHeight;
  }
  if (placement.x == NotStored || placement.y == NotStored) {
    const Point screen = DesktopSize();
    placement.x = CentreIn(placement.w, 0, screen.x);
    placement.y = CentreIn(placement.h, 0, screen.y);
  }
}

std::int32_t FrameWindow::OnCommand(std::uint16_t id) {
  switch (id) {
    case CmdBackground:
      return EditTableBackground();
    case CmdAnimation:
      return ToggleAnimation();
    case CmdDonation:
    case CmdHomePage: {
      const TableFrameHost* host = MainHost();
      if (host != nullptr) {
        FrameApplication& app = host->Application();
        OpenAddress(Handle(),
                    id == CmdDonation ? app.DonationPageAddress() : app.HomePageAddress());
      }
      return 0;
    }
    default:
      return TableFrame::OnCommand(id);
  }
}

std::int32_t FrameWindow::ToggleAnimation() {
  if (TheFrameApplication == nullptr || TheFrameApplication->Animation() == nullptr) return 0;
  return TheFrameApplication->Animation()->Toggle();
}

std::int32_t FrameWindow::EditTableBackground() {
  TableFrameHost* host = MainHost();
  TableWindow* table = TableWindowOf(host);
  if (table == nullptr || TheFrameApplication == nullptr) return 0;
  TabletopDlg dialog(*host, *table, TheFrameApplication->ImagePath());
  if (Execute(dialog) != IDOK) return 0;
  // The table shows the picture chosen last; from now on its host keeps it.
  if (std::unique_ptr<Bitmap> picture = dialog.TakePicture()) host->KeepPicture(std::move(picture));
  const Colour colour = table->TableColour();
  TabletopApplication& app = *TheFrameApplication;
  app.WriteInteger("Tabletop", "ColorR", RedOf(colour));
  app.WriteInteger("Tabletop", "ColorG", GreenOf(colour));
  app.WriteInteger("Tabletop", "ColorB", BlueOf(colour));
  app.WriteBool("Tabletop", "UseImage", table->UsesPicture());
  app.WriteString("Tabletop", "ImagePath", app.ImagePath());
  return 0;
}

WindowHandle CreateFrameWindow(FrameWindow& frame, std::string_view title) {
  const WindowPlacement& placement = frame.Placement();
  return CreateHandle(
      frame, title, WS_OVERLAPPEDWINDOW | WS_VISIBLE, static_cast<std::int16_t>(placement.x),
      static_cast<std::int16_t>(placement.y), static_cast<std::int16_t>(placement.w),
      static_cast<std::int16_t>(placement.h), WindowHandle{}, LoadMenuResource(FrameMenuId));
}

bool CanFitToImage(WindowHandle frame, bool useImage, const Bitmap* image) {
  return !IsMaximized(frame) && useImage && image != nullptr;
}

void FitClientToImage(WindowHandle frame, const Bitmap& image) {
  // Never larger than the screen's work area: a larger picture is stretched to the table
  // that fits.
  const Point outer = OuterSizeForClient(frame, image.Width(), image.Height());
  const Rect work = DesktopWorkArea();
  SetWindowSize(frame, std::min(outer.x, RectWidth(work)), std::min(outer.y, RectHeight(work)));
}

}  // namespace kelto
