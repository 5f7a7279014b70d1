#include "formats/VCardProperty.h"

#include <algorithm>
#include <utility>

#include "formats/VCardBytes.h"

namespace VCard {

namespace {

constexpr std::pair<Name, QByteArrayView> kNames[] = {
    {Name::N, "N"},         {Name::FN, "FN"},   {Name::TEL, "TEL"},     {Name::EMAIL, "EMAIL"},
    {Name::BEGIN, "BEGIN"}, {Name::END, "END"}, {Name::AGENT, "AGENT"},
};

// Calls `each(key, value)` for every parameter of a property's head (what stands between its
// name and the colon), both as views: the key in the case written, empty for a bare 2.1
// parameter, the value without its quotes' outer pair.
template <typename Each>
void ForEachParam(QByteArrayView params, Each&& each) {
    while (!params.isEmpty()) {
        bool quoted = false;
        qsizetype end = 0;
        while (end < params.size() && (quoted || params[end] != ';')) {
            quoted = params[end] == '"' ? !quoted : quoted;
            ++end;
        }
        const QByteArrayView param = Trimmed(params.first(end));
        params = end < params.size() ? params.sliced(end + 1) : QByteArrayView();
        if (param.isEmpty()) {
            continue;
        }
        const qsizetype equals = IndexOf(param, '=');
        QByteArrayView key = equals < 0 ? QByteArrayView() : Trimmed(param.first(equals));
        QByteArrayView value = Trimmed(equals < 0 ? param : param.sliced(equals + 1));
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
            value = value.sliced(1, value.size() - 2);
        }
        each(key, value);
    }
}

// Calls `each(part)` for every comma-separated part of a parameter's value, trimmed.
template <typename Each>
void ForEachPart(QByteArrayView value, Each&& each) {
    while (true) {
        const qsizetype comma = IndexOf(value, ',');
        each(Trimmed(comma < 0 ? value : value.first(comma)));
        if (comma < 0) {
            return;
        }
        value = value.sliced(comma + 1);
    }
}

Encoding EncodingOf(QByteArrayView params) {
    Encoding encoding = Encoding::Text;
    ForEachParam(params, [&encoding](QByteArrayView key, QByteArrayView value) {
        if (!key.isEmpty() && !Is(key, "ENCODING")) {
            return;
        }
        if (Is(value, "QUOTED-PRINTABLE")) {
            encoding = Encoding::QuotedPrintable;
        } else if (Is(value, "BASE64") || Is(value, "B")) {
            encoding = Encoding::Binary;
        }
    });
    return encoding;
}

// Only the names that start with the same letter are compared, since most names are none of
// them (VERSION, ADR, PHOTO).
Name NameOf(QByteArrayView name) {
    if (name.isEmpty()) {
        return Name::Other;
    }
    const char first = name[0] >= 'a' && name[0] <= 'z' ? char(name[0] - 'a' + 'A') : name[0];
    for (const auto& [known, text] : kNames) {
        if (text[0] == first && Is(name, text)) {
            return known;
        }
    }
    return Name::Other;
}

// Where the head ends. The first colon ends it, unless a quote before it opens a quoted
// parameter value: then the colons are counted out of the quotes, byte by byte.
qsizetype ColonOf(QByteArrayView line) {
    const qsizetype colon = IndexOf(line, ':');
    if (colon < 0 || IndexOf(line.first(colon), '"') < 0) {
        return colon;
    }
    bool quoted = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        if (line[i] == '"') {
            quoted = !quoted;
        } else if (line[i] == ':' && !quoted) {
            return i;
        }
    }
    return -1;
}

}  // namespace

QByteArray Property::CharsetParam() const {
    QByteArray charset;
    ForEachParam(params, [&charset](QByteArrayView key, QByteArrayView value) {
        if (charset.isEmpty() && Is(key, "CHARSET")) {
            charset = value.toByteArray();
        }
    });
    return charset;
}

bool Property::HasAnyType(QByteArrayView type, QByteArrayView other) const {
    bool found = false;
    ForEachParam(params, [&](QByteArrayView key, QByteArrayView value) {
        if (key.isEmpty() || Is(key, "TYPE")) {
            ForEachPart(value, [&](QByteArrayView part) {
                found = found || Is(part, type) || (!other.isEmpty() && Is(part, other));
            });
        }
    });
    return found;
}

int Property::PreferenceRank() const {
    int rank = 0;
    ForEachParam(params, [&rank](QByteArrayView key, QByteArrayView value) {
        if (Is(key, "PREF")) {
            bool ok = false;
            const int n = value.toInt(&ok);
            const int r = ok && n > 0 ? n : 1;
            rank = rank == 0 ? r : std::min(rank, r);
        }
    });
    return HasAnyType("pref") ? 1 : rank;
}

std::optional<Property> ParseProperty(const Line& line) {
    const qsizetype colon = ColonOf(line.bytes);
    if (colon < 0) {
        return std::nullopt;
    }
    const QByteArrayView head = line.bytes.first(colon);
    const qsizetype semicolon = IndexOf(head, ';');
    QByteArrayView name = Trimmed(semicolon < 0 ? head : head.first(semicolon));
    for (qsizetype dot = name.size() - 1; dot >= 0; --dot) {
        if (name[dot] == '.') {
            name = name.sliced(dot + 1);  // a grouped name: item1.TEL
            break;
        }
    }
    const QByteArrayView params = semicolon < 0 ? QByteArrayView() : head.sliced(semicolon + 1);
    Property property;
    property.line = line.number;
    property.encoding = EncodingOf(params);
    property.name = NameOf(name);
    if (property.name != Name::Other) {
        property.params = params;
        property.value = line.bytes.sliced(colon + 1);
        if (line.unfolded != nullptr) {
            property.unfolded = *line.unfolded;
        }
    }
    return property;
}

QByteArrayView TextOf(Name name) {
    for (const auto& [known, text] : kNames) {
        if (known == name) {
            return text;
        }
    }
    return "";
}

}  // namespace VCard
