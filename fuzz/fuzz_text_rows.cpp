// Text tables of any row type: never a crash, and what loads round-trips through binary.
#include "fuzz_rows.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    hs::fuzz::ParseAndCheck(data, size, hs::DataForm::Text);
    return 0;
}
