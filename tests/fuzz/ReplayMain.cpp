#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size);

// Replays every saved input of a fuzz target (its seed corpus and the inputs that once crashed it)
// in the normal build, so that a fixed crash stays fixed.
int main (int argc, char** argv)
{
    int replayed = 0;

    for (int i = 1; i < argc; ++i)
    {
        if (! std::filesystem::is_directory (argv[i]))
            continue;

        for (const auto& entry : std::filesystem::directory_iterator (argv[i]))
        {
            if (! entry.is_regular_file())
                continue;

            std::ifstream in (entry.path(), std::ios::binary);
            const std::vector<char> bytes { std::istreambuf_iterator<char> (in), {} };
            LLVMFuzzerTestOneInput (reinterpret_cast<const uint8_t*> (bytes.data()), bytes.size());
            ++replayed;
        }
    }

    std::printf ("replayed %d inputs\n", replayed);
    return 0;
}
