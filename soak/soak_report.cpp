/*
 * Turns the figures of a finished soak run into the list of findings that fail it and into a
 * printed report. findings starts from the verification's problems and adds checks that handles
 * and open objects came back to their start and that memory growth stays within a limit.
 * printReport prints the step, outcome and fault counts, the file accounting, handles, memory and
 * message-box texts. It then prints one FINDING line for each entry of the list it is given, and
 * says PASS only when that list is empty.
 */
#include "soak_report.h"

#include <cstdio>

namespace soak {
namespace {

// KiB to MiB by dividing by 1024, e.g. 3072 KiB prints as 3.0 MiB.
double mebibytes(int64_t kib) {
    return static_cast<double>(kib) / 1024.0;
}

// std::map keeps its names sorted, so lines come out in name order; an empty map prints only the
// title.
void printCounts(const char* title, const std::map<std::string, int>& counts) {
    std::printf("%s\n", title);
    // Name left-aligned in 48 columns, count right-aligned in 6, so every section's counts share
    // one column.
    for (const auto& [name, count] : counts)
        std::printf("  %-48s %6d\n", name.c_str(), count);
}

// The labels are padded by hand so their counts line up in the same 6-wide column as printCounts.
void printFiles(const Figures& files) {
    std::printf("Files the cameras made: %d pictures, %d movies\n", files.pictures, files.movies);
    std::printf("  on the PC, byte-equal to the camera's copy       %6d\n", files.onPc);
    std::printf("  shown from memory (\"Take Picture\")               %6d\n", files.shown);
    std::printf("  kept on the camera, failure shown                %6d\n", files.keptReported);
    std::printf("  movie copies cancelled on purpose (partial kept) %6d\n", files.cancelledKept);
    std::printf("  items placed as if shot earlier, left alone      %6d\n", files.untouched);
    std::printf("  kept on the camera, no failure shown             %6d\n", files.keptUnreported);
    std::printf("  lost                                             %6d\n", files.lost);
    std::printf("  corrupted (files of bytes no camera made)        %6d\n", files.corrupted);
    std::printf("Files on the PC: %d; partial files left: %d; written outside the working "
                "directory: %d; Heron module intact: %s\n",
                files.pcFiles, files.partial, files.stray, files.moduleIntact ? "yes" : "no");
}

} // namespace

std::vector<std::string> findings(const RunFigures& figures, const Limits& limits) {
    // A copy of the verification's problems, so each of them also fails the run.
    std::vector<std::string> found = figures.files.problems;
    // The window may still hold the picture shown and the last live-view frame, so those are
    // subtracted first: start 2, end 4, held 2 balances.
    if (figures.handlesEnd - figures.handlesHeldByWindow != figures.handlesStart)
        found.push_back("Kestrel SDK handles did not come back to their start");
    // Objects kept open for items still on the camera are allowed the same way.
    if (figures.objectsEnd - figures.objectsForHeldItems != figures.objectsStart)
        found.push_back("Heron open objects did not come back to their start");
    // Once the window has closed nothing may be left, whatever the start count was.
    if (figures.handlesAfterClose != 0 || figures.objectsAfterClose != 0)
        found.push_back("handles or open objects left after the window closed");
    // The cast truncates toward zero, e.g. 12.9 KiB is judged as 12.
    const auto growth = static_cast<int64_t>(figures.growthPerThousandKiB);
    // A negative limit, the default -1, turns the check off; growth equal to the limit passes, and
    // only growth above it fails.
    if (limits.maxGrowthPerThousandKiB >= 0 && growth > limits.maxGrowthPerThousandKiB)
        found.push_back("resident memory grew by " + std::to_string(growth) +
                        " KiB per 1,000 shots");
    return found;
}

void printReport(const RunOptions& options, const RunFigures& figures,
                 const std::vector<std::string>& found) {
    // The seed is cast to match %llu; shots done falls short of options.shots when a stop was
    // requested.
    std::printf("\nCamera soak: seed %llu, %d shots done of %d, %.1f s\n",
                static_cast<unsigned long long>(options.seed), figures.steps, options.shots,
                figures.seconds);
    printCounts("Steps:", figures.actions);
    printCounts("What the window showed:", figures.outcomes);
    printCounts("Faults armed:", figures.faults);
    printFiles(figures.files);
    std::printf("Kestrel SDK handles: start %d, end %d (%d held by the window: the picture "
                "shown, the last live-view frame), after the close %d\n",
                figures.handlesStart, figures.handlesEnd, figures.handlesHeldByWindow,
                figures.handlesAfterClose);
    std::printf("Heron open objects: start %d, end %d (%d of them for the items still on the "
                "camera), after the close %d\n",
                figures.objectsStart, figures.objectsEnd, figures.objectsForHeldItems,
                figures.objectsAfterClose);
    std::printf("Resident memory: %.1f MiB after the first tenth, %.1f MiB at the end, peak "
                "%.1f MiB; the cameras in the process hold %.1f MiB, then %.1f MiB; the picture "
                "shown %.1f MiB; the heap kept %.1f MiB free for reuse; growth less the cameras' "
                "and the picture's %.1f MiB per 1,000 shots\n",
                mebibytes(figures.residentStartKiB), mebibytes(figures.residentEndKiB),
                mebibytes(figures.residentPeakKiB), mebibytes(figures.cameraStartKiB),
                mebibytes(figures.cameraEndKiB), mebibytes(figures.shownPictureKiB),
                mebibytes(figures.heapFreeKiB), figures.growthPerThousandKiB / 1024.0);
    // Equal texts merge into one line with their count.
    std::map<std::string, int> messages;
    for (const QString& text : figures.messages)
        ++messages[text.toStdString()];
    printCounts("Message boxes closed:", messages);
    for (const std::string& finding : found)
        std::printf("FINDING: %s\n", finding.c_str());
    std::printf("Verdict: %s\n", found.empty() ? "PASS" : "FAIL");
}

} // namespace soak
