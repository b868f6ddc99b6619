#pragma once
// A linked GLSL program. Compile and link errors are logged; an invalid program draws nothing.
#include <glm/glm.hpp>

#include <string>

namespace engine {

class Shader {
public:
    Shader() = default;
    ~Shader();
    Shader(const Shader&) = delete;
    Shader& operator=(const Shader&) = delete;

    // Needs a current GL context. Returns false (logged) when either stage or the link fails.
    bool Build(const std::string& name, const char* vertexSource, const char* fragmentSource);
    bool IsValid() const { return program != 0; }
    void Use() const;
    int Location(const char* uniform) const;
    void SetMat4(const char* uniform, const glm::mat4& value) const;
    void SetVec3(const char* uniform, const glm::vec3& value) const;
    void SetInt(const char* uniform, int value) const;

private:
    unsigned program = 0;
};

}  // namespace engine
