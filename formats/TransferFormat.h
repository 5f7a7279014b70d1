#pragma once
// Which of the two formats a file holds, told from its first line that is not blank: a vCard
// file starts with BEGIN:VCARD, anything else is taken for CSV.

#include <QByteArrayView>

enum class TransferFormat { VCard, Csv };

TransferFormat DetectFormat(QByteArrayView bytes);

// The bytes after a UTF-8 byte-order mark, or all of them when there is none.
QByteArrayView WithoutBom(QByteArrayView bytes);
