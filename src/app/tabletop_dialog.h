// The Table Background dialog (dialog 502): the table colour from three scroll bars, a
// Windows bitmap picture over it, and whether the picture is shown. Every change shows on
// the table at once; Cancel puts back what the table and the frame showed at the start.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "framework/dialog.h"
#include "platform/geometry.h"
#include "platform/graphics.h"

namespace kelto {

class TableFrameHost;
class TableWindow;

inline constexpr std::int32_t TabletopDialogId = 502;
// Controls of dialog 502.
inline constexpr std::int32_t RedBar = 101;
inline constexpr std::int32_t GreenBar = 102;
inline constexpr std::int32_t BlueBar = 103;
inline constexpr std::int32_t UseImageCheckBox = 1000;
inline constexpr std::int32_t BrowseButton = 1001;
inline constexpr std::int32_t ImageFileText = 1004;
inline constexpr std::int32_t ImageFolderText = 1005;
inline constexpr std::int32_t ImageInfoText = 1007;
// Its strings.
inline constexpr std::int32_t NoImageString = 101;
inline constexpr std::int32_t ImageProblemCaption = 102;
inline constexpr std::int32_t ImageProblemString = 103;
inline constexpr std::int32_t SelectImageString = 104;

// The steps of the colour bars: a line is one, a page ten.
inline constexpr std::int32_t ColourLineStep = 1;
inline constexpr std::int32_t ColourPageStep = 10;

// The new position of a colour bar at position for a WM_HSCROLL request (code, thumb
// position), kept within 0..255; none for a request that moves nothing.
std::optional<std::int32_t> ScrolledColourPosition(std::int32_t position, std::uint16_t code,
                                                   std::uint16_t thumb);

// The dialog over the frame of host, for its table, opened with the picture path the
// application holds. It owns every picture it loads: the one chosen last goes to the
// table's host with TakePicture after OK; the others, and that one after Cancel, are
// released with the dialog.
class TabletopDlg : public Dialog {
 public:
  TabletopDlg(TableFrameHost& host, TableWindow& table, std::string imagePath);
  ~TabletopDlg() override;

  // The colour bars' scroll requests; everything else goes to the dialog behaviour.
  std::int32_t WindowProc(std::uint32_t message, WParam wParam, LParam lParam) override;
  // The check box and Browse.
  std::int32_t OnCommand(std::uint16_t id) override;
  // Cancel puts the table, the frame's size and the picture path back as they were.
  bool CanClose(std::int32_t id) override;
  bool OnInitDialog() override;

  // The picture Browse loaded last (none when it loaded none); the table shows it.
  std::unique_ptr<Bitmap> TakePicture() { return std::move(loaded_); }

 private:
  // The picture texts, the file and folder of path, and the check box as the table is.
  void ShowState(const std::string& path, const Bitmap* picture);
  void Scroll(WindowHandle bar, std::uint16_t code, std::uint16_t thumb);
  void SetBarsTo(Colour colour);
  void Browse();
  // Applies colour, picture and usePicture to the table and repaints it whole.
  void ShowOnTable(Colour colour, const Bitmap* picture, bool usePicture);

  TableFrameHost& host_;
  TableWindow& table_;
  Colour savedColour_;
  const Bitmap* savedPicture_;
  bool savedUsePicture_;
  std::string imagePath_;
  WindowHandle checkBox_;
  std::unique_ptr<Bitmap> loaded_;
  // The frame's outer rectangle before Browse first fitted it to a picture: a picture as
  // large as the screen moves the frame too, as the desktop keeps it on the screen.
  std::optional<Rect> frameBeforeFit_;
};

}  // namespace kelto
