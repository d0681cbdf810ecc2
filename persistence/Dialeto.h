#pragma once

namespace qv {

// The two database dialects the mapping knows.
enum class Dialeto { PostgreSQL, MySQL };

} // namespace qv
