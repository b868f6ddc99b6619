#pragma once
// A fresh empty folder for one test, removed with everything in it when the object goes.
#include <string>
#include <string_view>

namespace testing_support {

class TempDir {
public:
    explicit TempDir(std::string_view prefix = "fruitbite-test");
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& Path() const { return path; }
    std::string File(std::string_view name) const { return path + "/" + std::string(name); }

private:
    std::string path;
};

}  // namespace testing_support
