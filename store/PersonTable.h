#pragma once
// The in-memory table of persons, slots 1 to MaxPersons, and the count of those loaded, rebuilt
// from the four person files by LoadDatabase. Nothing writes the table back to the files:
// adding and erasing persons work on the files alone.

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "store/FileSystem.h"
#include "store/PersonRecord.h"

class PersonTable {
  public:
    explicit PersonTable(FileSystem& fileSystem = FileSystem::Default());

    // Replaces the loaded persons by the content of the four person files. The surname file
    // alone decides how many persons there are; the load stops after the MaxPersons-th. A
    // rollback journal that a crash left behind is rolled back first; one that another copy
    // holds fails the load with the sharing violation, as a held person file does. A file
    // that cannot be opened leaves count and table as they were; a read that fails half-way
    // leaves the count as it was, while the slots read so far already hold new persons.
    void LoadDatabase();

    std::uint16_t PersonCount() const noexcept { return m_count; }
    // Slot k, 1 to MaxPersons. Slots above PersonCount keep what an earlier load left.
    const TPersonRecord& Slot(std::size_t k) const { return m_slots.at(k - 1); }
    // The loaded persons, slots 1 to PersonCount, each copied out as its four fields.
    std::vector<TPersonFields> Persons() const;

  private:
    FileSystem& m_fileSystem;
    std::array<TPersonRecord, MaxPersons> m_slots{};
    std::uint16_t m_count = 0;
};
