/*
 * Loads shipped documents into the fixture's asset store and builds controller JSON by splicing
 * four fragments between fixed brackets, so each fragment comes without its own outer brackets and
 * may be empty.
 */
#include "AnimatorFixture.h"

#include "support/ShippedContent.h"

namespace engine::anim::testing {

void AnimatorFixture::LoadShipped(const std::string& id) {
    _assets.LoadDocuments({testing_support::ShippedDocument(id)});
}

std::string Controller(const std::string& parameters, const std::string& clips, const std::string& states,
                       const std::string& transitions) {
    return R"({"type": "AnimatorController", "parameters": [)" + parameters + R"(], "clips": {)" + clips +
           R"(}, "states": [)" + states + R"(], "transitions": [)" + transitions + "]}";
}

}  // namespace engine::anim::testing
