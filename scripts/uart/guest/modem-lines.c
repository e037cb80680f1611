/* The modem lines of a serial port another process holds open, as its driver reports them
 * (TIOCMGET), for the UART checks' guest. Any open of a tty raises DTR and RTS again in the
 * kernel, so the port is not opened here: the holder's own descriptor is borrowed with
 * pidfd_getfd(2).
 *
 * Usage: modem-lines DEVICE
 * Waits (up to a minute or so) for a process holding DEVICE, gives it 0.3 s to set its
 * lines, and prints the lines that are on (DTR RTS CTS DSR CD RI) on one line. Exit 1 when
 * no process held DEVICE long enough. */
#define _GNU_SOURCE
#include <dirent.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

/* The process and descriptor of another process's open file of DEVICE; 0 when none. */
static int find_holder(const char* device, int* pid, int* fd) {
  DIR* processes = opendir("/proc");
  if (processes == NULL) return 0;
  struct dirent* process;
  int found = 0;
  while (!found && (process = readdir(processes)) != NULL) {
    const int number = atoi(process->d_name);
    if (number <= 0 || number == getpid()) continue;
    char folder[64];
    snprintf(folder, sizeof folder, "/proc/%d/fd", number);
    DIR* descriptors = opendir(folder);
    if (descriptors == NULL) continue;
    struct dirent* descriptor;
    while (!found && (descriptor = readdir(descriptors)) != NULL) {
      char link[384];
      char target[256];
      snprintf(link, sizeof link, "%s/%s", folder, descriptor->d_name);
      const ssize_t length = readlink(link, target, sizeof target - 1);
      if (length <= 0) continue;
      target[length] = '\0';
      if (strcmp(target, device) == 0) {
        *pid = number;
        *fd = atoi(descriptor->d_name);
        found = 1;
      }
    }
    closedir(descriptors);
  }
  closedir(processes);
  return found;
}

static void pause_ms(long milliseconds) {
  struct timespec pause = {milliseconds / 1000, (milliseconds % 1000) * 1000000L};
  nanosleep(&pause, NULL);
}

/* The lines of `fd` in process `pid`, through a borrowed copy of the descriptor; -1 when
 * the process no longer holds it. */
static int lines_of(int pid, int fd) {
  const int process = (int)syscall(SYS_pidfd_open, pid, 0);
  if (process < 0) return -1;
  const int borrowed = (int)syscall(SYS_pidfd_getfd, process, fd, 0);
  close(process);
  if (borrowed < 0) return -1;
  int lines = 0;
  const int status = ioctl(borrowed, TIOCMGET, &lines);
  close(borrowed);
  return status == 0 ? lines : -1;
}

int main(int argc, char** argv) {
  if (argc != 2) {
    fprintf(stderr, "usage: modem-lines DEVICE\n");
    return 2;
  }
  int lines = -1;
  /* A hold that ends before the lines are read (a short probe) is waited past. */
  for (int tries = 0; lines < 0; ++tries) {
    if (tries > 1200) {
      fprintf(stderr, "modem-lines: nobody held %s long enough\n", argv[1]);
      return 1;
    }
    int pid = 0;
    int fd = -1;
    if (!find_holder(argv[1], &pid, &fd)) {
      pause_ms(50);
      continue;
    }
    pause_ms(300);
    lines = lines_of(pid, fd);
  }
  static const struct {
    int bit;
    const char* name;
  } names[] = {{TIOCM_DTR, "DTR"}, {TIOCM_RTS, "RTS"}, {TIOCM_CTS, "CTS"},
               {TIOCM_DSR, "DSR"}, {TIOCM_CD, "CD"},   {TIOCM_RI, "RI"}};
  const char* separator = "";
  for (size_t i = 0; i < sizeof names / sizeof names[0]; ++i) {
    if (lines & names[i].bit) {
      printf("%s%s", separator, names[i].name);
      separator = " ";
    }
  }
  printf("\n");
  return 0;
}
