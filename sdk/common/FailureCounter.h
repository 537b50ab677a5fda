// FailureCounter — counts the attempts that a "the first N fail" setting makes fail.
//
// A limit of N makes the first N attempts fail and every later one pass; -1 makes every attempt
// fail. The stand-ins keep one counter per kind of attempt for the whole run.
#pragma once

namespace sdkcommon {

class FailureCounter {
public:
    /// Counts one attempt; true when it must fail under `limit`.
    bool NextFails(int limit) {
        if (limit < 0) {
            return true;
        }
        if (failed_ < limit) {
            ++failed_;
            return true;
        }
        return false;
    }
    int Failed() const { return failed_; }

private:
    int failed_ = 0;
};

}  // namespace sdkcommon
