#include "app/frame_window.h"

#include <algorithm>

#include "app/frame_application.h"
#include "app/tabletop_dialog.h"
#include "framework/about_dialog.h"
#include "framework/utilities.h"
#include "framework/window_utilities.h"
#include "platform/dialogs.h"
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
  // However the window comes to be destroyed, the message loop is told to end with it.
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
    case CmdFullScreen:
      SetFullScreen(Handle(), !IsFullScreen(Handle()));
      return 0;
    default:
      return AppWindow::OnCommand(id);
  }
}

std::int32_t TableFrame::WindowProc(std::uint32_t message, WParam wParam, LParam lParam) {
  if (message == WM_KEYDOWN && !keyWithTable_) {
    // The keys the frame gets that are no shortcut are the table's to play with; what it
    // does not take (Escape with nothing carried) it hands back.
    const TableWindow* table = TableWindowOf(MainHost());
    if (table != nullptr && table->Handle()) {
      keyWithTable_ = true;
      const auto result = SendWindowMessage(table->Handle(), message, wParam, lParam);
      keyWithTable_ = false;
      return static_cast<std::int32_t>(result);
    }
  }
  if (message == WM_GETMINMAXINFO) {
    auto* info = reinterpret_cast<MinMaxInfo*>(lParam);
    if (info != nullptr) info->minTrackSize = Point{MinTrackWidth(), MinTrackHeight()};
    return 0;
  }
  // Escape that nothing else took (the table takes it while cards are carried) leaves
  // full screen.
  if (message == WM_KEYDOWN && wParam == KeyEscape && IsFullScreen(Handle())) {
    SetFullScreen(Handle(), false);
    return 0;
  }
  return AppWindow::WindowProc(message, wParam, lParam);
}

std::int32_t TableFrame::OnSize(std::int32_t kind, std::int16_t width, std::int16_t height) {
  if (kind == SIZE_RESTORED || kind == SIZE_MAXIMIZED || kind == SIZE_FULLSCREEN) {
    const std::int16_t bar = static_cast<std::int16_t>(
        std::clamp<std::int32_t>(BottomBarHeight(), 0, std::max<std::int32_t>(height, 0)));
    const TableWindow* table = TableWindowOf(MainHost());
    if (table != nullptr && table->Handle()) {
      MoveNativeWindow(table->Handle(), 0, 0, width, height - bar, true);
    }
    if (bar > 0) PlaceBottomBar(width, height);
    // However full screen began or ended (the key, the menu, the desktop).
    CheckItem(GetMenuOf(*this), CmdFullScreen, kind == SIZE_FULLSCREEN);
  }
  return AppWindow::OnSize(kind, width, height);
}

namespace {

// What a window's position and sides can be: 16-bit values (and a side at least 1).
constexpr std::int32_t Largest16 = 32767;

bool PlausibleSide(std::int32_t side) {
  return side > 0 && side <= Largest16;
}
bool PlausiblePosition(std::int32_t at) {
  return at >= -Largest16 - 1 && at <= Largest16;
}
std::int64_t AreaOf(const Rect& r) {
  // The first side is widened before multiplying, so the product is formed in 64 bits.
  return std::int64_t{RectWidth(r)} * RectHeight(r);
}

}  // namespace

WindowPlacement UsablePlacement(WindowPlacement p, Point screen,
                                const std::vector<Rect>& workAreas) {
  // One bad side discards both: a stored 1200 x 0 becomes 800 x 600, not 1200 x 600.
  if (!PlausibleSide(p.w) || !PlausibleSide(p.h)) {
    p.w = DefaultFrameWidth;
    p.h = DefaultFrameHeight;
  }
  const bool placed = PlausiblePosition(p.x) && PlausiblePosition(p.y);
  // Each value fits in 16 bits now, so the rectangle's edges cannot overflow.
  const auto shownOn = [&p](const Rect& area) {
    Rect part;
    return Intersect(RectFromExtent(p.x, p.y, p.w, p.h), area, part) ? AreaOf(part) : 0;
  };
  // The work area the window lies on most; the primary screen's when it lies on none.
  const Rect* area = workAreas.empty() ? nullptr : &workAreas.front();
  if (placed) {
    std::int64_t most = 0;
    for (const Rect& candidate : workAreas) {
      // Starting from 0 with a strict comparison, an area the window does not touch is never
      // chosen, and of two equal shares the earlier one in the list wins.
      if (shownOn(candidate) > most) {
        most = shownOn(candidate);
        area = &candidate;
      }
    }
  }
  if (area != nullptr && !area->IsEmpty()) {
    // Cut before the visible share is measured. A 4000 x 1000 window at 0, 0 on a 1920 x 1080 work
    // area would show only 48 percent, but cut to 1920 x 1000 it shows fully and keeps its place.
    p.w = MinInt(p.w, RectWidth(*area));
    p.h = MinInt(p.h, RectHeight(*area));
  }
  std::int64_t shown = 0;
  if (placed) {
    // The parts on all screens are added up, so a window lying across two screens is not taken for
    // one that is mostly hidden.
    for (const Rect& candidate : workAreas) shown += shownOn(candidate);
  }
  // Exactly half is enough: an 800 x 600 window covers 480000, and with 240000 shown it stays.
  // Without any work areas the share cannot be judged, so only an implausible position leads to
  // centring.
  if (!placed || (!workAreas.empty() && 2 * shown < std::int64_t{p.w} * p.h)) {
    p.x = CentreIn(p.w, 0, screen.x);
    p.y = CentreIn(p.h, 0, screen.y);
  }
  return p;
}

FrameWindow::FrameWindow() {
  Placement() = UsablePlacement(Placement(), DesktopSize(), ScreenWorkAreas());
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
        const std::string address =
            id == CmdDonation ? app.DonationPageAddress() : app.HomePageAddress();
        // The desktop hands the address to a browser and answers at once; it fails only
        // when it has none to hand it to, which the player would otherwise never learn.
        if (!OpenAddress(Handle(), address)) {
          ShowMessageBox(Handle(), "No web browser could be opened for " + address + ".",
                         app.ProductName(), MessageIcon::Information);
        }
      }
      return 0;
    }
    default:
      return TableFrame::OnCommand(id);
  }
}

std::int32_t FrameWindow::ToggleAnimation() {
  // Without a toggle, as before the application's Start has made it, the command still counts as
  // handled.
  if (TheFrameApplication == nullptr || TheFrameApplication->Animation() == nullptr) return 0;
  return TheFrameApplication->Animation()->Toggle();
}

std::int32_t FrameWindow::EditTableBackground() {
  TableFrameHost* host = MainHost();
  TableWindow* table = TableWindowOf(host);
  if (table == nullptr || TheFrameApplication == nullptr) return 0;
  TabletopDlg dialog(*host, *table, TheFrameApplication->ImagePath());
  // Any other answer leaves the settings and the host's picture as they were.
  if (Execute(dialog) != IDOK) return 0;
  // The table shows the picture chosen last; from now on its host keeps it.
  if (std::unique_ptr<Bitmap> picture = dialog.TakePicture()) host->KeepPicture(std::move(picture));
  // Read back from the table, so what is stored is what the table shows.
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
  // The narrowing to 16 bits relies on UsablePlacement having bounded the stored values.
  return CreateHandle(
      frame, title, WS_OVERLAPPEDWINDOW | WS_VISIBLE, static_cast<std::int16_t>(placement.x),
      static_cast<std::int16_t>(placement.y), static_cast<std::int16_t>(placement.w),
      static_cast<std::int16_t>(placement.h), WindowHandle{}, LoadMenuResource(FrameMenuId));
}

bool CanFitToImage(WindowHandle frame, bool useImage, const Bitmap* image) {
  return !IsMaximized(frame) && !IsFullScreen(frame) && useImage && image != nullptr;
}

void FitClientToImage(WindowHandle frame, const Bitmap& image) {
  // Never larger than the screen's work area: a larger picture is stretched to the table
  // that fits.
  const auto* object = dynamic_cast<const TableFrame*>(static_cast<Window*>(WindowUserData(frame)));
  const std::int32_t bar = object != nullptr ? object->BottomBarHeight() : 0;
  const Point outer = OuterSizeForClient(frame, image.Width(), image.Height() + bar);
  const Rect work = DesktopWorkArea();
  SetWindowSize(frame, std::min(outer.x, RectWidth(work)), std::min(outer.y, RectHeight(work)));
}

}  // namespace kelto
