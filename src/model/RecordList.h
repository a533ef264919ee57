#pragma once

#include <memory>
#include <vector>

// An owning list of records: removing a record or destroying the list frees it.
// Take a record out with std::move when it has to change owner.
template <class T> using TRecordList = std::vector<std::unique_ptr<T>>;
