/*
 * Builds the application key the service uses for a product, and reads the build's dotted version
 * as a single decimal number.
 */
#include "update/UpdateProducts.h"

#include <limits>

namespace warden {

std::string ApplicationKey(const UpdateProduct& product, int localVersion) {
    if (localVersion == 0) return "NULL";
    // Example: brand "B", type 1, model "M", display "D" and flag 1 give "B_1_M_D_1".
    return std::string(product.brand) + "_" + std::to_string(product.type) + "_" +
           product.modelCode + "_" + product.displayName + "_" + std::to_string(product.flag);
}

int ParseDottedVersion(const std::string& text) {
    long long value = 0;
    bool digits = false;
    for (char c : text) {
        // Dots are skipped wherever they stand, so "1.10" and "11.0" both give 110. value is a
        // long long, so the comparison with the int maximum happens before any int overflow.
        if (c == '.') continue;
        if (c < '0' || c > '9') return -1;
        value = value * 10 + (c - '0');
        if (value > std::numeric_limits<int>::max()) return -1;
        digits = true;
    }
    return digits ? static_cast<int>(value) : -1;
}

int ApplicationVersion() {
    return ParseDottedVersion(WARDEN_VERSION);
}

std::string ApplicationVersionText() {
    return std::string("V") + WARDEN_VERSION;
}

}  // namespace warden
