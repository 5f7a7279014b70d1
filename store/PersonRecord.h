#pragma once
// One person of the address book: four short texts, each of fixed capacity and held by value,
// so that copying a record copies all four. No field is checked or interpreted.

#include <array>
#include <cstddef>
#include <string>

#include "store/FixedText.h"

inline constexpr std::size_t FieldWidth = 25;

using TFieldText = FixedText<FieldWidth>;

struct TPersonRecord {
    TFieldText Nume;     // surname
    TFieldText Prenume;  // given name
    TFieldText Numar;    // phone number
    TFieldText Mail;     // e-mail address

    friend bool operator==(const TPersonRecord&, const TPersonRecord&) = default;
};

// One person's four fields as stored bytes, in kPersonFiles order (surname, given name, phone,
// mail).
using TPersonFields = std::array<std::string, 4>;
