/*
 * Turns the sentences of a talk into sound and media files by running outside programs. SpeakTalk
 * has espeak-ng speak each sentence into its own WAV and measures where its sound starts and
 * stops. It then appends every piece to one mono buffer, with silence before the first piece and
 * after each one, and records each sentence's times against that buffer. EncodeVideo and
 * EncodeAudio pass the joined WAV to ffmpeg, so SpeakTalk's output must exist before either runs.
 * RunProgram is the single route to these programs: no shell, output discarded, and a failed start
 * or a non-zero exit becomes an exception.
 */
#include "tools/speech.h"

#include <cerrno>
#include <stdexcept>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

// Handed to posix_spawnp, so each child runs with this process's environment.
extern char **environ;

namespace sampledata {

namespace {

// At a rate of 22050 samples per second, this is 11025 zero samples ahead of the first sentence.
const int kLeadSilenceMs = 500;
// Appended after every sentence, the last one included, so the joined audio always ends in this
// much silence.
const int kPauseMs = 350;
const char *const kTitleFont = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";

} // namespace

void RunProgram(const std::vector<std::string> &argv)
{
    // The pointers point into the caller's strings, which outlive the spawn; the trailing null
    // ends the list as exec-style calls require.
    std::vector<char *> args;
    for (const std::string &a : argv)
        args.push_back(const_cast<char *>(a.c_str()));
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child's stdin, stdout and stderr all go to /dev/null, so its chatter never mixes with
    // this program's output.
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0)
        throw std::runtime_error("cannot run " + argv[0]
                                 + " (is it installed? see scripts/install-deps)");
    int status = 0;
    // A signal can interrupt waitpid; retrying on EINTR keeps the child from being left unreaped
    // while it still runs.
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR)
            throw std::runtime_error("lost " + argv[0]);
    }
    // A child killed by a signal counts as a failure too. The message names the last argument,
    // which is the output file for every call in this file.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw std::runtime_error(argv[0] + " failed for " + argv.back());
}

std::vector<Sentence> SpeakTalk(const std::vector<Sentence> &sentences,
                                const std::filesystem::path &wavOut,
                                const std::filesystem::path &workDir)
{
    std::filesystem::create_directories(workDir);
    // A copy, so the texts are returned unchanged and only the times are filled in.
    std::vector<Sentence> timed = sentences;
    std::vector<int16_t> joined;
    int rate = 0;
    for (size_t i = 0; i < sentences.size(); ++i) {
        // Pieces are named sentence1.wav, sentence2.wav and so on, and a rerun overwrites them.
        std::filesystem::path piece = workDir / ("sentence" + std::to_string(i + 1) + ".wav");
        RunProgram(
            {"espeak-ng", "-v", "en-us", "-s", "150", "-w", piece.string(), sentences[i].strEng});
        WavData wav = ReadWav(piece);
        // The first piece fixes the rate. Every later piece must be mono at that same rate,
        // because the joined buffer is raw samples with no per-piece format.
        if (wav.nChannels != 1 || (rate && wav.nSampleRate != rate))
            throw std::runtime_error("unexpected speech format in " + piece.string());
        if (!rate) {
            rate = wav.nSampleRate;
            joined.assign(size_t(rate) * kLeadSilenceMs / 1000, 0);
        }
        // The times mark the sounded part, not the whole piece. A piece with no frame above the
        // threshold stops the run.
        auto [first, last] = SoundedRange(wav);
        if (first < 0)
            throw std::runtime_error("no speech for: " + sentences[i].strEng);
        long long offset = (long long)joined.size();
        // The start rounds down and the end rounds up, so the span covers every sounded frame. At
        // 22050 Hz with offset 11025 and last 22000, the end is ceil(33026000 / 22050) = 1498 ms.
        timed[i].nStartMs = int((offset + first) * 1000 / rate);
        timed[i].nEndMs = int(((offset + last + 1) * 1000 + rate - 1) / rate);
        // The whole piece is appended, quiet edges included, so the times fall inside it rather
        // than at its boundaries.
        joined.insert(joined.end(), wav.samples.begin(), wav.samples.end());
        joined.insert(joined.end(), size_t(rate) * kPauseMs / 1000, 0);
    }
    // An empty list ends here, with the work folder already created but no WAV written.
    if (!rate)
        throw std::runtime_error("a talk needs at least one sentence");
    WriteWav(wavOut, joined, rate, 1);
    return timed;
}

void EncodeVideo(const std::filesystem::path &wav, const std::filesystem::path &mp4,
                 const std::string &title)
{
    // The index ("moov") goes first, so a player can start the file while it still arrives.
    auto encode = [&](const std::string &filter) {
        // Input 0 is an endless solid-colour picture at 480x270 and 10 frames a second, and input
        // 1 is the speech; the maps take the video from the first input and the audio from the
        // second.
        std::vector<std::string> argv = {
            "ffmpeg",    "-nostdin",   "-y",
            "-loglevel", "error",      "-f",
            "lavfi",     "-i",         "color=c=0x2B4F6E:s=480x270:r=10",
            "-i",        wav.string(), "-map",
            "0:v",       "-map",       "1:a"};
        if (!filter.empty())
            argv.insert(argv.end(), {"-vf", filter});
        // -shortest ends the file with the audio, since the colour source never ends. The bitexact
        // flags and -map_metadata -1 keep encoder and run details out of the output.
        argv.insert(argv.end(),
                    {"-shortest",     "-c:v",       "libx264",    "-preset",   "ultrafast",
                     "-tune",         "stillimage", "-pix_fmt",   "yuv420p",   "-c:a",
                     "aac",           "-b:a",       "64k",        "-threads",  "2",
                     "-map_metadata", "-1",         "-fflags",    "+bitexact", "-flags",
                     "+bitexact",     "-movflags",  "+faststart", mp4.string()});
        RunProgram(argv);
    };
    if (!title.empty() && std::filesystem::exists(kTitleFont)) {
        // The title goes through a file: drawtext's own escaping rules never meet the text.
        std::filesystem::path titleFile = wav;
        // For talk.wav this gives talk.title.txt, next to the WAV.
        titleFile.replace_extension(".title.txt");
        WriteFile(titleFile, title);
        try {
            // The title is centred in white at size 20.
            encode(std::string("drawtext=fontfile=") + kTitleFont
                   + ":textfile=" + titleFile.string()
                   + ":fontcolor=white:fontsize=20:x=(w-text_w)/2:y=(h-text_h)/2");
            // On success the plain encode below is skipped.
            return;
        } catch (const std::exception &) {
            // An ffmpeg without the text filter still makes the plain picture below.
        }
    }
    // Reached when there is no title, the font file is missing, or the titled encode threw.
    encode("");
}

void EncodeAudio(const std::filesystem::path &wav, const std::filesystem::path &mp3)
{
    // Mono speech at 64 kbit/s in MP3, with metadata dropped.
    RunProgram({"ffmpeg", "-nostdin", "-y", "-loglevel", "error", "-i", wav.string(), "-c:a",
                "libmp3lame", "-b:a", "64k", "-map_metadata", "-1", "-fflags", "+bitexact",
                mp3.string()});
}

} // namespace sampledata
