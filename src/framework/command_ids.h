// The command ids of the frame's menus and accelerators, in one place for the resource
// script that binds them to items and keys, the frame that answers them and the games
// that post them.
#pragma once

#include <cstdint>

namespace kelto {

// The frame's menu bar, and the accelerator table that goes with it.
inline constexpr std::int32_t FrameMenuId = 101;

// Ctrl+R gives this command and no window answers it: the key stays reserved.
inline constexpr std::uint16_t CmdReserved = 204;
inline constexpr std::uint16_t CmdSoundEffects = 205;
inline constexpr std::uint16_t CmdBackground = 207;
inline constexpr std::uint16_t CmdAnimation = 208;
inline constexpr std::uint16_t CmdFullScreen = 209;
inline constexpr std::uint16_t CmdStatusBar = 210;
inline constexpr std::uint16_t CmdQuit = 246;
inline constexpr std::uint16_t CmdNewGame = 247;
inline constexpr std::uint16_t CmdNewVariation = 250;
inline constexpr std::uint16_t CmdUndo = 251;
inline constexpr std::uint16_t CmdRedo = 252;
inline constexpr std::uint16_t CmdRestartDeal = 253;
inline constexpr std::uint16_t CmdKeepGame = 254;
inline constexpr std::uint16_t CmdSelectDeal = 255;
inline constexpr std::uint16_t CmdStatistics = 260;
inline constexpr std::uint16_t CmdHint = 261;
inline constexpr std::uint16_t CmdFinish = 262;
inline constexpr std::uint16_t CmdBackToWinnable = 263;
inline constexpr std::uint16_t CmdWinnableDeals = 264;
inline constexpr std::uint16_t CmdDonation = 907;
inline constexpr std::uint16_t CmdHomePage = 908;
inline constexpr std::uint16_t CmdInformation = 909;
inline constexpr std::uint16_t CmdHowToPlay = 911;

// What a game posts to the frame to be dealt afresh: Game > New.
inline constexpr std::uint16_t NewGameCommand = CmdNewGame;

// The Game menu's game items: command FirstGameCommand + n starts the game recorded for
// slot n; there are slots for GameCommandCount games.
inline constexpr std::uint16_t FirstGameCommand = 1400;
inline constexpr std::uint16_t GameCommandCount = 14;

}  // namespace kelto
