#pragma once
// Turns a card from the server into the four fields the person files store, and a person into
// the card a sync sends. A card is read as the import reads a file (VCardReader), and each field
// is stored as the import stores it with --nearest and --truncate, except that nothing refuses a
// card: a control character or a letter with no nearest one is left out of its field. What was
// approximated, cut or left out is counted, so that the run can say it.
//
// It knows nothing of the server or of pairing: bytes in, fields out, and the other way round.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include "store/PersonWriter.h"

struct CardFields {
    TPersonFields fields;
    // False when the card gives nothing to store (no name, phone or mail, or it cannot be read
    // at all): such a card is left alone.
    bool storable = false;
    int approximated = 0;       // fields where a letter became its nearest
    int cut = 0;                // fields cut to the field width
    int leftOutCharacters = 0;  // fields that lost a control character or a letter with no nearest
    int leftOutPhones = 0;      // phones beyond the one kept
    int leftOutMails = 0;       // mails beyond the one kept

    friend bool operator==(const CardFields&, const CardFields&) = default;
};

CardFields FieldsOfCard(QByteArrayView vcard);

// The vCard 3.0 sent for a person made here: BEGIN, VERSION, UID, then N, FN, TEL;TYPE=cell and
// EMAIL exactly as `quillo export` writes them (the empty ones left out), then END, CR LF ends.
QByteArray CardOfPerson(const TPersonFields& person, const QString& uid);
