#include "run_program.h"

#include <fcntl.h>
#include <poll.h>
#include <grp.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace fs = std::filesystem;

static std::string program()
{
	const char *set = getenv("TOLVANER_PROGRAM");
	return set != nullptr && *set != '\0' ? set : TOLVANER_BUILT_PROGRAM;
}

// What runs the program, TOLVANER_LAUNCHER; empty when nothing does.
static const char *launcher()
{
	const char *set = getenv("TOLVANER_LAUNCHER");
	return set != nullptr ? set : "";
}

bool under_launcher()
{
	return *launcher() != '\0';
}

bool under_dosbox()
{
	return under_launcher() && fs::path(launcher()).filename() == "run-in-dosbox";
}

// Every log the cases lay out is also a seed for the fuzz target, kept in
// TOLVANER_SEED_DIR when that is set.
static void save_seed(const std::string &content)
{
	const char *dir = getenv("TOLVANER_SEED_DIR");
	if (dir == nullptr || *dir == '\0')
		return;
	std::ofstream seed(fs::path(dir) / ("seed-" + std::to_string(std::hash<std::string>{}(content))),
			   std::ios::binary);
	seed << content;
}

static fs::path make_directory()
{
	std::string pattern = (fs::temp_directory_path() / "tolvaner-XXXXXX").string();
	if (mkdtemp(pattern.data()) == nullptr)
		throw std::runtime_error("mkdtemp failed");
	return pattern;
}

// Reads both pipes to their ends, whichever the child fills first.
static void drain(int out_fd, int err_fd, Outcome &run)
{
	struct pollfd fds[2] = {{out_fd, POLLIN, 0}, {err_fd, POLLIN, 0}};
	std::string *sinks[2] = {&run.out, &run.err};
	int open_count = 0;
	for (auto &p : fds)
		if (p.fd >= 0)
			open_count++;
	char chunk[1 << 16];
	while (open_count > 0) {
		if (poll(fds, 2, -1) < 0)
			throw std::runtime_error("poll failed");
		for (int i = 0; i < 2; i++) {
			if (fds[i].fd < 0 || fds[i].revents == 0)
				continue;
			ssize_t n = read(fds[i].fd, chunk, sizeof chunk);
			if (n > 0) {
				sinks[i]->append(chunk, static_cast<size_t>(n));
			} else {
				close(fds[i].fd);
				fds[i].fd = -1;
				open_count--;
			}
		}
	}
}

// Makes dir read-only for the program about to run in this process, even
// when it runs as root, whom file modes do not stop: in a mount namespace
// of its own, dir is bound over itself read-only. Where root may not make
// one, the program runs as nobody instead, whom the files' modes stop.
// False when neither works.
static bool make_read_only(const fs::path &dir)
{
	if (geteuid() != 0)
		return true; // the files' modes are enough
	if (unshare(CLONE_NEWNS) == 0 && mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
	    mount(dir.c_str(), dir.c_str(), nullptr, MS_BIND, nullptr) == 0 &&
	    mount(nullptr, dir.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) == 0)
		return true;
	const unsigned nobody = 65534;
	return setgroups(0, nullptr) == 0 && setgid(nobody) == 0 && setuid(nobody) == 0;
}

Outcome run_program(const Files &files, const std::vector<std::string> &args, Output output, Folder folder)
{
	fs::path dir = make_directory();
	// Where the program may run as nobody, it must reach its folder.
	if (folder == Folder::read_only)
		fs::permissions(dir, fs::perms::others_read | fs::perms::others_exec, fs::perm_options::add);
	for (const auto &[name, content] : files) {
		if (!name.empty() && name.back() == '/') {
			fs::create_directory(dir / name);
			continue;
		}
		{
			std::ofstream file(dir / name, std::ios::binary);
			file << content;
		}
		if (folder == Folder::read_only)
			fs::permissions(dir / name,
					fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
		save_seed(content);
	}

	std::vector<std::string> words;
	if (under_launcher())
		words.emplace_back(launcher());
	words.push_back(program());
	words.insert(words.end(), args.begin(), args.end());
	std::vector<char *> argv;
	argv.reserve(words.size() + 1);
	for (auto &w : words)
		argv.push_back(w.data());
	argv.push_back(nullptr);

	int out_pipe[2], err_pipe[2];
	if (pipe(out_pipe) != 0 || pipe(err_pipe) != 0)
		throw std::runtime_error("pipe failed");
	// A pipe whose reader has gone before the program starts.
	if (output == Output::pipe_without_reader) {
		close(out_pipe[0]);
		out_pipe[0] = -1;
	}
	pid_t pid = fork();
	if (pid == 0) {
		if (folder == Folder::read_only && !make_read_only(dir))
			_exit(126);
		if (chdir(dir.c_str()) != 0)
			_exit(127);
		// A shell starts a program with the signal's default action, whatever
		// the test runner set.
		(void)signal(SIGPIPE, SIG_DFL);
		if (output == Output::pipe || output == Output::pipe_without_reader) {
			dup2(out_pipe[1], 1);
		} else if (output == Output::dev_full) {
			int full = open("/dev/full", O_WRONLY);
			dup2(full, 1);
			close(full);
		} else {
			close(1);
		}
		dup2(err_pipe[1], 2);
		if (out_pipe[0] >= 0)
			close(out_pipe[0]);
		close(out_pipe[1]);
		close(err_pipe[0]);
		close(err_pipe[1]);
		execvp(argv[0], argv.data());
		_exit(127);
	}
	close(out_pipe[1]);
	close(err_pipe[1]);

	Outcome run;
	drain(out_pipe[0], err_pipe[0], run);
	int wait_status = 0;
	waitpid(pid, &wait_status, 0);
	run.status = WIFEXITED(wait_status) ? WEXITSTATUS(wait_status) : -1;
	run.signal = WIFSIGNALED(wait_status) ? WTERMSIG(wait_status) : 0;
	fs::remove_all(dir);
	return run;
}
