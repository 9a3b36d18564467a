// Binary tables of any row type: never a crash or a read past the records, and what
// loads round-trips through the binary writer.
#include "fuzz_rows.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    hs::fuzz::ParseAndCheck(data, size, hs::DataForm::Binary);
    return 0;
}
