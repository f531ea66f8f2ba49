#include "AnimatorFixture.h"

#include <fstream>
#include <sstream>

namespace engine::anim::testing {

void AnimatorFixture::LoadShipped(const std::string& id) {
    std::string file = std::string(SPADEWORK_CONTENT_DIR) + "/" + id + ".json";
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    ASSERT_TRUE(in.good() || in.eof()) << file;
    _assets.LoadDocuments({{id, file, text.str()}});
}

std::string Controller(const std::string& parameters, const std::string& clips, const std::string& states,
                       const std::string& transitions) {
    return R"({"type": "AnimatorController", "parameters": [)" + parameters + R"(], "clips": {)" + clips +
           R"(}, "states": [)" + states + R"(], "transitions": [)" + transitions + "]}";
}

}  // namespace engine::anim::testing
