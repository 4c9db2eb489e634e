#pragma once
// The console's resolver: object references in console words (a name or a path of names, `#N` for the
// N-th of that name) read as the console finds objects.
#include <string>
#include <string_view>

#include "app/Console.h"
#include "platform/core/Registry.h"

namespace hc {

// The console names objects as it finds them.
class ConsoleResolver : public RefResolver {
 public:
  explicit ConsoleResolver(const Console& c) : c_(c) {}
  Object* resolve(std::string_view ref, std::string& error) override { return c_.findObject(ref, error); }

 private:
  const Console& c_;
};

}  // namespace hc
