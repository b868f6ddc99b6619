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

private:
    long start;
};

}  // namespace testing_support
