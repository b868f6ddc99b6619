#pragma once
// Counts the global operator new calls this thread makes while a counter is alive:
//   AllocationCounter counter;
//   scene.StepFrames(10);
//   EXPECT_EQ(counter.GetCount(), 0);
// Only the allocation test programs (files named *AllocationTest.cpp) link the counting
// operator new; other threads (the GL driver's) are not counted.
namespace testing_support {

class AllocationCounter {
public:
    AllocationCounter();
    ~AllocationCounter();
    AllocationCounter(const AllocationCounter&) = delete;
    AllocationCounter& operator=(const AllocationCounter&) = delete;

    long GetCount() const;
    // False when this program's operator new is not the counting one (a zero count would
    // then prove nothing).
    static bool IsCounting();

private:
    long start;
};

}  // namespace testing_support
