// SPDX-License-Identifier: GPL-3.0-or-later
// The numbers of the sound samples, by what they are played for.
#pragma once

namespace Sample {
constexpr int ReactiveLands = 0;
constexpr int MenuClick = 1;      // selection moves, confirmations, saved game loaded
constexpr int BigMonsterDies = 2; // a monster of type 2 or 3
constexpr int Unused3 = 3;
constexpr int EggCracks = 4;
constexpr int Unused5 = 5;
constexpr int Push = 6;
constexpr int BoulderLands = 7;
constexpr int Walk = 8;
constexpr int CrystalCollected = 9;  // also the volume raised in the options menu
constexpr int PlayerDead = 10;
constexpr int Unused11 = 11;
constexpr int Dig = 12;
constexpr int Bump = 13;
constexpr int Crack = 14;         // a Bomb hit or a FragileBlock broken, a type-1 monster dies
constexpr int IntroPicture = 15;
constexpr int IntroLogo = 16;
constexpr int CrystalLands = 17;
constexpr int MonsterDies = 18;
constexpr int WallErased = 19;
constexpr int BrittleShatters = 20;
constexpr int LiftMoves = 21;
constexpr int BombBlasts = 22;
constexpr int GravityFlip = 23;
}  // namespace Sample
