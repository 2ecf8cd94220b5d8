// The one palette every drawing of the card artwork takes its colours from.
#pragma once

#include <QColor>

namespace kelto::art {

// Colours shared by all pictures, so the pack looks like one set.
struct Palette {
  static QColor CardRed() { return {186, 22, 18}; }  // the red of red suits and glyphs
  static QColor Ink() { return {24, 22, 30}; }       // outlines and black marks
  static QColor Paper() { return {255, 255, 255}; }
  static QColor Blue() { return {32, 64, 156}; }
  static QColor DeepBlue() { return {20, 36, 96}; }
  static QColor Green() { return {28, 112, 64}; }
  static QColor DeepGreen() { return {16, 70, 40}; }
  static QColor Gold() { return {236, 180, 40}; }
  static QColor DeepGold() { return {178, 120, 20}; }
  static QColor Red() { return {186, 22, 18}; }
  static QColor DeepRed() { return {120, 14, 16}; }
  static QColor Purple() { return {104, 44, 122}; }
  static QColor Skin() { return {248, 214, 180}; }
  static QColor SkinShade() { return {222, 170, 132}; }
  static QColor Cream() { return {252, 246, 230}; }
  static QColor HairBrown() { return {112, 64, 28}; }
  static QColor HairBlond() { return {226, 176, 72}; }
  static QColor HairBlack() { return {44, 38, 44}; }
  static QColor HairGrey() { return {214, 214, 220}; }
  static QColor HairAuburn() { return {158, 62, 26}; }
};

// Colour of a suit's marks: red for diamonds and hearts, black for clubs and spades.
QColor SuitInk(int suit);

}  // namespace kelto::art
