// SPDX-License-Identifier: GPL-3.0-or-later
// The cave the rules of this thread work on. A step of a Cave points the rules at that
// record for its length; outside such a step they work on the app's current cave, which
// the app describes through the default source. Two threads step two caves at once.
#pragma once
#include <cstdint>

struct Level;
struct MonsterSet;
struct Player;
struct StepEvents;

struct CaveContext {
    Level* level = nullptr;
    MonsterSet* monsters = nullptr;
    Player* player = nullptr;  // null: the cave has no player
    int32_t* crystalsCollected = nullptr;
    int32_t* levelIndex = nullptr;  // what a saved game's LEVEL and SCENARIO lines set
    int32_t* scenario = nullptr;
    int32_t now = 0;               // the time the rules read
    uint8_t keys = 0;              // HeldKey bits the player reads
    StepEvents* events = nullptr;  // null: events go to the immediate presenter
};

// The context in force on this thread.
CaveContext& caveContext();

// Puts a context in force for the life of the guard; guards nest.
class UseCave {
public:
    explicit UseCave(const CaveContext& context);
    ~UseCave();
    UseCave(const UseCave&) = delete;
    UseCave& operator=(const UseCave&) = delete;

private:
    CaveContext context_;
    CaveContext* previous_;
};

// Where the context comes from when no guard is in force (the app's current cave).
using ContextSource = CaveContext (*)();
void setDefaultContextSource(ContextSource source);
