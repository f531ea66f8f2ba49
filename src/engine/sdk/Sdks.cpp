/*
 * Builds one outbox and lets both SDK objects report through it.
 */
#include "engine/sdk/EventOutbox.h"
#include "engine/sdk/Sdk.h"

namespace engine::sdk {

// Member order matters: _outbox is declared first, so it is built before the two objects that
// refer to it and destroyed after them.
Sdks::Sdks(SdkSettings settings, net::HttpClient& http, std::function<uint64_t()> frameNumber)
    : _outbox(std::make_unique<EventOutbox>(std::move(settings), http, std::move(frameNumber))),
      _appMetrica(std::make_unique<AppMetrica>(*_outbox)),
      _facebook(std::make_unique<FacebookSdk>(*_outbox)) {}

// Defaulted here because unique_ptr needs the complete EventOutbox to delete it.
Sdks::~Sdks() = default;

const std::string& Sdks::OutboxPath() const {
    return _outbox->FilePath();
}

void Sdks::Flush() {
    _outbox->Flush();
}

}  // namespace engine::sdk
