#pragma once

#include <QString>

namespace platform {

// What a field lets a user type, as the field defines it.
struct FieldRules {
    enum class Kind { Text, Integer, Real };
    Kind kind = Kind::Text; // how a typed text is stored; an empty number stores null
    int maxLength = 0;      // characters; 0: no limit
    QString refused;        // characters that cannot be typed
    QString accepted;       // when not empty, the only characters that can be typed
};

} // namespace platform
