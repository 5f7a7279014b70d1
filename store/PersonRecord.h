#pragma once
// One person of the address book: four short texts, each of fixed capacity and held by value,
// so that copying a record copies all four. No field is checked or interpreted.
//
// This is also the one place that says what the four fields are: how many, in which order,
// which person file holds each, how wide a field is, and how many persons there is room for.
// Everything else that goes over the four fields or files takes them from here.

#include <array>
#include <cstddef>
#include <string>
#include <utility>

#include "store/FixedText.h"

inline constexpr std::size_t FieldWidth = 25;
inline constexpr std::size_t MaxPersons = 500;

using TFieldText = FixedText<FieldWidth>;

struct TPersonRecord {
    TFieldText Nume;     // surname
    TFieldText Prenume;  // given name
    TFieldText Numar;    // phone number
    TFieldText Mail;     // e-mail address

    friend bool operator==(const TPersonRecord&, const TPersonRecord&) = default;
};

inline constexpr std::size_t kPersonFileCount = 4;

// The four person files, in the order of the fields and the order they are opened and read:
// line k of each belongs to person k.
inline constexpr const char* kSurnameFile = "database/nume.txt";
inline constexpr const char* kGivenNameFile = "database/prenume.txt";
inline constexpr const char* kPhoneFile = "database/numere.txt";
inline constexpr const char* kMailFile = "database/mail.txt";
inline constexpr const char* kPersonFiles[kPersonFileCount] = {kSurnameFile, kGivenNameFile,
                                                               kPhoneFile, kMailFile};
// The surname file's place among them: it alone decides how many persons there are.
inline constexpr std::size_t kSurnameIndex = 0;

// The record's fields in the same order, so that the four are gone over in one loop.
inline constexpr TFieldText TPersonRecord::*kRecordFields[kPersonFileCount] = {
    &TPersonRecord::Nume, &TPersonRecord::Prenume, &TPersonRecord::Numar, &TPersonRecord::Mail};

// One person's four fields as stored bytes, in kPersonFiles order.
using TPersonFields = std::array<std::string, kPersonFileCount>;

// A record's four fields, copied out in kPersonFiles order.
inline TPersonFields FieldsOf(const TPersonRecord& record) {
    TPersonFields fields;
    for (std::size_t f = 0; f < kPersonFileCount; ++f) {
        fields[f] = (record.*kRecordFields[f]).Str();
    }
    return fields;
}

// One `make(path)` for each person file, in kPersonFiles order; the values are made in place,
// so that a type that can be neither copied nor moved (a file handle) can be held this way.
template <typename T, typename Make>
std::array<T, kPersonFileCount> PerPersonFile(Make&& make) {
    return [&make]<std::size_t... I>(std::index_sequence<I...>) {
        return std::array<T, kPersonFileCount>{make(kPersonFiles[I])...};
    }
    (std::make_index_sequence<kPersonFileCount>{});
}
