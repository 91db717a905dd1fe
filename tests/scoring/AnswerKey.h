#pragma once
// Builds an answer key (onset, tap) for scoring tests.
#include <QString>
#include <QStringList>
#include <optional>
#include <utility>
#include <vector>

#include "platform/TextNumbers.h"
#include "platform/TextTable.h"

// A tap of nullopt means the note got no tap.
using Row = std::pair<long long, std::optional<long long>>;

inline void fillKey(platform::TextTable& key, const std::vector<Row>& rows) {
    key.DeleteAllRows();
    for (const auto& [onset, tap] : rows) {
        key.AddRow(platform::Str(onset));
        if (tap) key.SetCell(key.LastIndex(), 1, platform::Str(*tap));
    }
}

inline platform::TextTable makeKey(const std::vector<Row>& rows) {
    platform::TextTable key(5);
    fillKey(key, rows);
    return key;
}
