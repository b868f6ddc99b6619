/*
 * Compiles a vertex and a fragment stage, links them into a program and sets its uniforms. Build
 * works on local handles and replaces the member program only after a successful link, so a failed
 * rebuild leaves the previous program usable. The setters write to whichever program GL has
 * current, so Use must come before them.
 */
#include "engine/render/Shader.h"

#include "engine/core/Debug.h"

#include <epoxy/gl.h>
#include <glm/gtc/type_ptr.hpp>

namespace engine {

namespace {

GLuint CompileStage(const std::string& name, GLenum stage, const char* source) {
    GLuint shader = glCreateShader(stage);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == GL_TRUE) return shader;
    // Zero-filled so the message is still a valid string if the driver writes nothing; longer logs
    // are cut to fit.
    char log[1024] = {};
    glGetShaderInfoLog(shader, sizeof(log), nullptr, log);
    Debug::LogErrorFormat("Error: shader {} ({}) does not compile: {}", name,
                          stage == GL_VERTEX_SHADER ? "vertex" : "fragment", log);
    glDeleteShader(shader);
    return 0;
}

}  // namespace

Shader::~Shader() {
    if (program != 0) glDeleteProgram(program);
}

bool Shader::Build(const std::string& name, const char* vertexSource, const char* fragmentSource) {
    GLuint vs = CompileStage(name, GL_VERTEX_SHADER, vertexSource);
    GLuint fs = CompileStage(name, GL_FRAGMENT_SHADER, fragmentSource);
    // Both stages are compiled before this test, so errors in both get logged in one attempt. The
    // one that did compile has to be freed here.
    if (vs == 0 || fs == 0) {
        if (vs != 0) glDeleteShader(vs);
        if (fs != 0) glDeleteShader(fs);
        return false;
    }
    GLuint linked = glCreateProgram();
    glAttachShader(linked, vs);
    glAttachShader(linked, fs);
    glLinkProgram(linked);
    // GL only flags attached shaders for deletion and frees them along with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(linked, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        char log[1024] = {};
        glGetProgramInfoLog(linked, sizeof(log), nullptr, log);
        Debug::LogErrorFormat("Error: shader {} does not link: {}", name, log);
        glDeleteProgram(linked);
        return false;
    }
    if (program != 0) glDeleteProgram(program);
    program = linked;
    return true;
}

void Shader::Use() const { glUseProgram(program); }

// An unknown or optimised-out name gives -1, which the glUniform calls silently ignore.
int Shader::Location(const char* uniform) const { return glGetUniformLocation(program, uniform); }

void Shader::SetMat4(const char* uniform, const glm::mat4& value) const {
    glUniformMatrix4fv(Location(uniform), 1, GL_FALSE, glm::value_ptr(value));
}

void Shader::SetVec3(const char* uniform, const glm::vec3& value) const {
    glUniform3fv(Location(uniform), 1, glm::value_ptr(value));
}

void Shader::SetInt(const char* uniform, int value) const { glUniform1i(Location(uniform), value); }

}  // namespace engine
