/*
 * Splits the comma-separated background names with one forward scan, so the result has one more
 * entry than the text has commas: "a,,b" gives "a", "" and "b".
 */
#include "data/DRGirl.h"

namespace hs {

std::vector<std::string> DRGirl::LovePhotoBgs() const {
    std::vector<std::string> names;
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = m_LovePhotoBg.find(',', start);
        if (comma == std::string::npos) {
            names.push_back(m_LovePhotoBg.substr(start));
            return names;
        }
        names.push_back(m_LovePhotoBg.substr(start, comma - start));
        start = comma + 1;
    }
}

} // namespace hs
