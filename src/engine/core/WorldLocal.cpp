/*
 * Swaps registered variables between worlds by slot number: WorldScope saves each outer value and
 * sets the inner one on entry, and its destructor does the reverse.
 */
#include "engine/core/WorldLocal.h"

namespace engine {

namespace {

std::vector<WorldLocals::Slot>& SlotList() {
    // Built on first use, so registrations from other files' static initialisers find it ready.
    static std::vector<WorldLocals::Slot> slots;
    return slots;
}

}  // namespace

int WorldLocals::Register(Slot slot) {
    SlotList().push_back(std::move(slot));
    return int(SlotList().size()) - 1;
}

const std::vector<WorldLocals::Slot>& WorldLocals::Slots() { return SlotList(); }

WorldScope::WorldScope(WorldLocals& world) : m_world(world) {
    const auto& slots = WorldLocals::Slots();
    // Added values are empty, which the setters take as fresh.
    m_world.m_values.resize(slots.size());
    m_outer.reserve(slots.size());
    for (size_t i = 0; i < slots.size(); ++i) {
        m_outer.push_back(slots[i].get());
        slots[i].set(m_world.m_values[i]);
    }
}

WorldScope::~WorldScope() {
    const auto& slots = WorldLocals::Slots();
    for (size_t i = 0; i < slots.size(); ++i) {
        // Must come before the outer value overwrites the variable.
        m_world.m_values[i] = slots[i].get();
        slots[i].set(m_outer[i]);
    }
}

}  // namespace engine
