#include "Harness.h"

#include <vector>

int main(int argc, char** argv) {
    // Defaults, which the command line overrides.
    std::string defaults[] = {"--benchmark_min_time=0.1", "--benchmark_repetitions=5",
                              "--benchmark_display_aggregates_only=true"};
    std::vector<char*> arguments{argv[0]};
    for (auto& option : defaults)
        arguments.push_back(option.data());
    arguments.insert(arguments.end(), argv + 1, argv + argc);

    auto count = static_cast<int>(arguments.size());
    benchmark::Initialize(&count, arguments.data());
    if (benchmark::ReportUnrecognizedArguments(count, arguments.data()))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return Bench::anyFailed ? 1 : 0;
}
