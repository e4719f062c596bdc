#pragma once

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

namespace tools {

// A generator's main. With exactly as many arguments as the usage names ("<resources folder>")
// it runs generate on them and answers 0 when that succeeds, 1 when it does not; otherwise (or
// when an argument is an option, such as --help) the usage goes to standard error and it answers 2.
int runGenerator(int argc, char** argv, std::initializer_list<const char*> names,
                 const std::function<bool(const std::vector<std::string>& arguments)>& generate);

} // namespace tools
