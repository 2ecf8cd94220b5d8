// A game's rules as pure functions of a position: its moves, what each leads to, its judgement.
#pragma once

namespace kelto {
class GameRules;
}  // namespace kelto
