#pragma once

#include <QString>

#include <limits>

namespace platform {

// What a field lets a user type, as the field defines it.
struct FieldRules {
    enum class Kind { Text, Integer, Real };
    Kind kind = Kind::Text; // how a typed text is stored; an empty number stores null
    int maxLength = 0;      // characters; 0: no limit
    QString refused;        // characters that cannot be typed
    QString accepted;       // when not empty, the only characters that can be typed
    // a number outside is refused as one that is no number: the row keeps its value
    double min = std::numeric_limits<double>::lowest();
    double max = std::numeric_limits<double>::max();
};

} // namespace platform
