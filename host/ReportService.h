#pragma once

#include "Storage.h"

#include <mutex>
#include <optional>
#include <random>
#include <string>

namespace velmora::host {

// Weekly practice reports computed from the stored logs, with their chart images.
class ReportService {
public:
    explicit ReportService(Storage& store);

    // The report list answer for the weeks up to the one holding now: start date and label
    // per week, the current week first; "false" when none of them has any practice. No value
    // when the database failed.
    std::optional<std::string> reportList(const std::string& variant, UnixTime now);

    // The report answer for the week starting at startDate ("YYYY-MM-DD"); its two images are
    // stored under fresh names. No value for a start date that is not a date (badDate set),
    // or when the database failed or the charts cannot be made.
    std::optional<std::string> report(const std::string& variant, const std::string& startDate,
                                      UnixTime now, bool& badDate);

    // Whether name has the form of the image names this service makes.
    static bool isImageName(const std::string& name);

private:
    std::string freshName(const std::string& date, int page);

    Storage& _store;
    std::mutex _mutex;
    std::mt19937_64 _random;
};

} // namespace velmora::host
