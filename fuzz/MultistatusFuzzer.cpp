// A libFuzzer target for the reader of a CardDAV server's multistatus answers: any bytes must be
// read or refused (EMultistatusError), never crash it, hang it or throw anything else, and what
// it reads must be what a caller can use as it is: statuses that are HTTP codes, and the
// address book flag only on a resource type that was read.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "sync/Multistatus.h"

namespace {

[[noreturn]] void Fail(const char* what) {
    std::fprintf(stderr, "multistatus reader fault: %s\n", what);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray xml(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    Multistatus answer;
    try {
        answer = ReadMultistatus(xml);
    } catch (const EMultistatusError&) {
        return 0;
    }
    for (const DavResponse& response : answer.responses) {
        if (response.status != 0 && (response.status < 100 || response.status > 599)) {
            Fail("a status that is no HTTP code");
        }
        if ((response.isAddressBook || response.isCollection) && !response.hasResourceType) {
            Fail("a resource type flag without a resource type");
        }
        if (response.addressData && response.addressData->size() > xml.size() * 4) {
            Fail("a card longer than the answer could hold");
        }
    }
    return 0;
}
