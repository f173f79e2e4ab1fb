// The remote API's request reader on a client's bytes: a request read whole is read alike from
// exactly its own bytes, stays within the limits and holds no NUL in its path or query; a
// refusal carries one of the API's statuses.
#include "check.h"
#include "remote/http_request.h"

#include <QByteArrayView>

namespace {

bool refusalStatus(int status) {
    for (const int known : {400, 408, 413, 414, 431, 501, 505})
        if (status == known)
            return true;
    return false;
}

bool noNul(const QString& text) {
    return !text.contains(QChar(0));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const remote::HttpParse parse = remote::parseHttpRequest(bytes);
    if (parse.state == remote::HttpParse::State::Invalid) {
        FUZZ_CHECK(refusalStatus(parse.status));
        FUZZ_CHECK(!parse.error.isEmpty());
        return 0;
    }
    if (parse.state == remote::HttpParse::State::Incomplete)
        return 0;
    const remote::HttpRequest& request = parse.request;
    FUZZ_CHECK(parse.consumed > 0 && parse.consumed <= bytes.size());
    FUZZ_CHECK(request.body.size() <= remote::kMaxBodyBytes);
    FUZZ_CHECK(!request.method.isEmpty() && request.target.startsWith('/'));
    for (const QString& segment : request.segments)
        FUZZ_CHECK(noNul(segment));
    for (auto field = request.query.begin(); field != request.query.end(); ++field)
        FUZZ_CHECK(noNul(field.key()) && noNul(field.value()));
    const remote::HttpParse again = remote::parseHttpRequest(bytes.first(parse.consumed));
    FUZZ_CHECK(again.state == remote::HttpParse::State::Complete);
    FUZZ_CHECK(again.consumed == parse.consumed && again.request.body == request.body &&
               again.request.segments == request.segments);
    return 0;
}
