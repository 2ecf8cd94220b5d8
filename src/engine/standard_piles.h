// The ready-made pile kinds the games are assembled from: hand, stock, waste, static,
// discard, foundation and the tableau kinds, each with its name, rules text, acceptance
// and clicks.
#pragma once

#include <cstdint>
#include <string_view>

#include "engine/pile_rules.h"
#include "table/pile.h"

namespace kelto {

// A face-down stock that counts the redeals it grants.
class HandPile : public PlainPile {
 public:
  HandPile(std::uint16_t capacity, std::int16_t redealLimit);

  bool Accepts(const Carried& carried) const override;
  void OnEmptyClick() override;
  bool OnTopCardClick() override;
  // The rules text with the redeals left, for as long as the popup is open.
  void ShowInfo() override;
  std::string InfoText() const override;
  // The redeals left too.
  void SaveState(PileState& state) const override;
  void RestoreState(const PileState& state) override;
  bool CanTake(const PileState& state) const override;

  // Spends one redeal and dims the marker when none is left; moves no cards.
  virtual void UseRedeal();

  std::int16_t RedealLimit() const { return redealLimit_; }
  std::int16_t RedealsLeft() const { return redealsLeft_; }

 private:
  std::int16_t redealLimit_;
  std::int16_t redealsLeft_;
};

// A named face-down pile that accepts nothing and lets no card be dragged off.
class StockPile : public PlainPile {
 public:
  explicit StockPile(std::string_view name);

  bool Accepts(const Carried& carried) const override;
  bool CanDragCard(int i) const override;
};

// The pile cards are turned onto from the pile named "Hand"; they arrive face up.
class WastePile : public PlainPile {
 public:
  WastePile();

  bool Accepts(const Carried& carried) const override;
  void AfterChange() override;
};

// A pile the player does not build on: clicking its top card tells what it is for.
class StaticPile : public RunPile {
 public:
  explicit StaticPile(std::string_view name);

  bool OnTopCardClick() override;
};

// Cards taken out of play for good: none of them is ever taken back.
class DiscardPile : public StaticPile {
 public:
  DiscardPile();

  bool CanDragCard(int i) const override;
  void AfterChange() override;
};

// A pile built from a base rank, one card at a time; the target of automatic moves.
class FoundationPile : public StaticPile {
 public:
  // The foundation built up from Ace regardless of suit.
  explicit FoundationPile(std::uint16_t foundationNumber);

  bool Accepts(const Carried& carried) const override;
  bool IsAutoMoveTarget() const override { return true; }
  void OnEmptyClick() override {}
  // The rules text opened by how this foundation is built, while the popup is open.
  void ShowInfo() override;
  std::string InfoText() const override;

  std::uint16_t FoundationNumber() const { return foundationNumber_; }
  const FoundationRule& Rule() const { return rule_; }

 protected:
  FoundationRule& MutableRule() { return rule_; }

 private:
  std::uint16_t foundationNumber_;
  FoundationRule rule_;
};

// The foundation every game uses: up from Ace, in suit.
class InSuitFoundationPile : public FoundationPile {
 public:
  explicit InSuitFoundationPile(std::uint16_t foundationNumber);
};

// A layout column that takes whatever fits; runs may be dragged from where its cards
// were turned face up.
class TableauPile : public RunPile {
 public:
  // A column holds a pack; a game whose columns may grow longer gives room for more.
  explicit TableauPile(std::int16_t column, std::uint16_t capacity = 52);

  void AfterTopCardFlipped() override;
  void AfterChange() override;
  // A face-down top card is turned up; a face-up one goes to a foundation that takes it.
  bool OnTopCardClick() override;
};

// A tableau built down in rank.
class DownTableauPile : public TableauPile {
 public:
  explicit DownTableauPile(std::int16_t column, std::uint16_t capacity = 52);

  bool Accepts(const Carried& carried) const override;
};

// A tableau built down in rank and in alternating colours.
class AlternatingTableauPile : public DownTableauPile {
 public:
  explicit AlternatingTableauPile(std::int16_t column);

  bool Accepts(const Carried& carried) const override;
};

// How a pile looks to the pure rules.
PileView ViewOf(const Pile& pile);
// A face-up Ace on top.
bool TopIsFaceUpAce(const Pile& pile);

}  // namespace kelto
