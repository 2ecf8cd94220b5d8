/*
 * Builds the standard piles by setting names, texts and markers in constructors and overriding the
 * hooks for drops, clicks and changes. Foundations and built tableaus hand a PileView of
 * themselves to the pure rule functions and answer what these say. The hand keeps its own redeal
 * count, which passes through the pile state on saving and restoring. Piles whose text depends on
 * a rule or count compose it on request.
 */
#include "engine/standard_piles.h"

#include <string>

namespace kelto {

// A pile without a card stack reports capacity 0, and an empty one NoCard, so the rules need no
// access to the pile itself.
PileView ViewOf(const Pile& pile) {
  const CardStack* stack = pile.Stack();
  return PileView{pile.Count(), stack == nullptr ? 0 : stack->Capacity(), pile.IsEmpty(),
                  pile.IsEmpty() ? NoCard : pile.TopCard()};
}

bool TopIsFaceUpAce(const Pile& pile) {
  return pile.TopCardFaceUp() && RankOf(pile.TopCard()) == Ace;
}

HandPile::HandPile(std::uint16_t capacity, std::int16_t redealLimit)
    : PlainPile(capacity), redealLimit_(redealLimit), redealsLeft_(redealLimit) {
  SetName("Hand");
  SetHasEmptyMarker(true);
  // A limit of 0 starts with a dark marker; a limit of 2 starts lit.
  SetMarkerLit(redealsLeft_ != 0);
  SetRulesText("This pile contains the cards remaining after the deal. ");
  AppendRulesText("The top card is available for play. ");
}

bool HandPile::Accepts(const Carried&) const {
  return false;
}

void HandPile::OnEmptyClick() {
  if (redealsLeft_ != 0) UseRedeal();
}

// Does not check that a redeal is left; OnEmptyClick does so before calling. With a limit of 2,
// the first use leaves 1 and a lit marker, the second leaves 0 and a dark one, after which
// OnEmptyClick does nothing.
void HandPile::UseRedeal() {
  // A hand without a limit keeps its count (and its lit marker) however often it is used.
  if (redealLimit_ != NoRedealLimit) --redealsLeft_;
  SetMarkerLit(redealLimit_ == NoRedealLimit || redealsLeft_ > 0);
  Refresh();
}

// A click on a face-down card only turns it and ends there; the base class sees a click once the
// top card is face up.
bool HandPile::OnTopCardClick() {
  if (TopCardFaceDown()) {
    FlipTopCardSlowly();
    return false;
  }
  return PlainPile::OnTopCardClick();
}

std::string HandPile::InfoText() const {
  return AppendedText(RulesText(), RedealText(redealLimit_, redealsLeft_));
}

// The redeal text is added just for the base call and then taken out again. Without restoring
// kept, a second call would show two redeal sentences, the older one out of date.
void HandPile::ShowInfo() {
  const std::string kept = RulesText();
  AppendRulesText(RedealText(redealLimit_, redealsLeft_));
  PlainPile::ShowInfo();
  SetRulesText(kept);
}

void HandPile::SaveState(PileState& state) const {
  PlainPile::SaveState(state);
  // Set after the base call, so the redeal count is what extra ends up holding.
  state.extra = redealsLeft_;
}

void HandPile::RestoreState(const PileState& state) {
  PlainPile::RestoreState(state);
  // The narrowing to 16 bits loses nothing for a state CanTake has accepted, since its count lies
  // within the 16-bit limit.
  redealsLeft_ = static_cast<std::int16_t>(state.extra);
}

// With a limit of 2, counts 0, 1 and 2 are taken, while 3 and -1 are refused. A state with a run
// flag set is refused too.
bool HandPile::CanTake(const PileState& state) const {
  // The count only goes down from the limit; a hand without a limit keeps it.
  const bool redealsFit = redealLimit_ == NoRedealLimit
                              ? state.extra == NoRedealLimit
                              : state.extra >= 0 && state.extra <= redealLimit_;
  return CardsFit(state) && state.runStarts.none() && redealsFit;
}

StockPile::StockPile(std::string_view name) : PlainPile(104) {
  SetName(name);
  SetRulesText("The top card of this pile can be selected for play. ");
  Enable();
}

bool StockPile::Accepts(const Carried&) const {
  return false;
}
bool StockPile::CanDragCard(int) const {
  return false;
}

WastePile::WastePile() : PlainPile(52) {
  SetName("Waste");
  SetOutlined(true);
  SetRulesText("The top card is always available for play.");
}

bool WastePile::Accepts(const Carried& carried) const {
  // The source is recognised by its name, so renaming the hand would stop cards reaching the
  // waste. The null test must come first, because the name is read through the pointer.
  return carried.source != nullptr && carried.source->Name() == "Hand" && HasRoomFor(1);
}

void WastePile::AfterChange() {
  if (TopCardFaceDown()) FlipTopCardSlowly();
}

StaticPile::StaticPile(std::string_view name) : RunPile(52) {
  SetName(name);
  SetRulesText("This is a static pile. ");
  AppendRulesText("Cards are placed into or drawn from this pile automatically. ");
}

bool StaticPile::OnTopCardClick() {
  // ShowInfo is virtual, so a foundation clicked here shows its own text with the rule's sentence.
  ShowInfo();
  return false;
}

DiscardPile::DiscardPile() : StaticPile("Discard") {
  SetHasEmptyMarker(true);
  SetMarkerLit(false);
  SetOutlined(true);
  // Adds to the two sentences the StaticPile constructor has already set.
  AppendRulesText("These cards are permanently removed from play. ");
  Disable();
}

bool DiscardPile::CanDragCard(int) const {
  return false;
}

void DiscardPile::AfterChange() {
  if (TopCardFaceDown()) FlipTopCardSlowly();
}

FoundationPile::FoundationPile(std::uint16_t foundationNumber)
    : StaticPile("Foundation"), foundationNumber_(foundationNumber) {
  SetNumber(static_cast<std::int16_t>(foundationNumber));
  SetOutlined(true);
  SetRulesText("");
}

bool FoundationPile::Accepts(const Carried& carried) const {
  return FoundationAccepts(rule_, ViewOf(*this), carried.IsRun(), carried.Bottom());
}

// The sentence is made from rule_ at the time of asking, so it also reflects a rule that a derived
// constructor changed after this class was built.
std::string FoundationPile::InfoText() const {
  return AppendedText(FoundationSentence(rule_), RulesText());
}

void FoundationPile::ShowInfo() {
  const std::string kept = RulesText();
  SetRulesText(AppendedText(FoundationSentence(rule_), kept));
  StaticPile::ShowInfo();
  SetRulesText(kept);
}

InSuitFoundationPile::InSuitFoundationPile(std::uint16_t foundationNumber)
    : FoundationPile(foundationNumber) {
  // Alters just the suit part; the rest of the rule keeps its defaults.
  MutableRule().suitRule = InSuit;
}

TableauPile::TableauPile(std::int16_t column, std::uint16_t capacity) : RunPile(capacity) {
  SetName("Tableau");
  SetNumber(column);
  SetOutlined(true);
  SetRulesText("The top card is always available for play to the layout.");
}

// Count() is the place of the top card. Turning it face up makes it a place a run may start from;
// turning it face down takes that away.
void TableauPile::AfterTopCardFlipped() {
  SetRunStart(Count(), TopCardFaceUp());
}

// Clears the flag on whichever card is now on top, so it has to be set again by a flip. An empty
// pile has no place to clear.
void TableauPile::AfterChange() {
  if (!IsEmpty()) SetRunStart(Count(), false);
}

bool TableauPile::OnTopCardClick() {
  if (!IsEmpty() && TopCardFaceDown()) {
    FlipTopCardSlowly();
    return false;
  }
  return RunPile::OnTopCardClick();
}

DownTableauPile::DownTableauPile(std::int16_t column, std::uint16_t capacity)
    : TableauPile(column, capacity) {
  AppendRulesText("Tableaus can be built down ");
}

bool DownTableauPile::Accepts(const Carried& carried) const {
  // Only the lowest carried card is tested, as it is the one that meets this pile's top card.
  return DownRuleAccepts(ViewOf(*this), carried.Bottom());
}

AlternatingTableauPile::AlternatingTableauPile(std::int16_t column) : DownTableauPile(column) {
  // Completes the sentence the DownTableauPile constructor began, so it must stay the next text
  // appended.
  AppendRulesText("in rank and in alternating colors. ");
}

bool AlternatingTableauPile::Accepts(const Carried& carried) const {
  return AlternatingRuleAccepts(ViewOf(*this), carried.Bottom());
}

}  // namespace kelto
