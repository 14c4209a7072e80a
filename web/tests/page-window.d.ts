// What the page's tests add to the window of the page they drive, to see
// what it does.
interface Window {
	// The blobs that the page made URLs of, and the names its links saved.
	caught_saves: Blob[];
	caught_names: string[];
	// A timer's count, to see that the page keeps answering.
	ticks: number;
	// The longest wait between two of a timer's ticks, in milliseconds.
	longest_wait: number;
	// The page's workers alive now, the most at once, and all it started.
	workers: { live: number; most: number; started: number };
	// axe-core, once accessibility_in_page has put it in the page.
	axe?: {
		run(context: Document): Promise<{ violations: { id: string; nodes: { target: string[] }[] }[] }>;
	};
	// How many reads of a file the page made.
	reads: number;
	// Lets the tests' chosen file close, where it waits for the test.
	let_close(): void;
	// The sizes of the page's reads of a file under way, and how many
	// downloads it has made, while runs and Saves go on over one another.
	reads_under_way: number[];
	downloads: number;
	// Whether the page's reads wait for the test to let them go.
	holding_reads: boolean;
	// Lets the first read of the page's that a test holds finish, and
	// settles once the page has had its bytes.
	let_read_go(): Promise<void>;
	// Hands each worker that a test holds its log.
	let_workers_go(): void;
	// How many URLs of blobs the page made: one for each download.
	object_urls: number;
	// Whether Cancel was offered each time the chosen file was closed.
	cancel_offered: boolean[];
	// How many saves had been caught before a Save.
	before_saves: number;
	// How many of the page's reads have come back, or failed.
	settled_reads: number;
	// The most bytes that one read of the page's took.
	largest_read: number;
	// Each value that a report's progress bar took.
	progress_seen: number[];
	// The timer's ticks when a log started and when its report was shown.
	ticks_at: number[];
	// When the page was handed the chosen files, and when its last report
	// was shown, by its own clock.
	chosen_at: number;
	shown_at: number;
	// Puts back the page's reads as they were before a test counted them.
	read_as_before(): void;
	// The most slices of a log that the page was reading at once, and
	// how many slices it has begun and finished reading.
	most_reads: number;
	slices: number;
	settled_slices: number;
	// Where the page's reads of a file begin to fail.
	fail_at: number;
	// Whether each block of a report's lines is laid out, as the browser
	// last said.
	laid_out: Map<EventTarget | null, boolean>;
	// How the tests' own choice of a file to save in answers, and what the
	// chosen file was given.
	answer: string;
	chosen: { names: string[]; blocks: Blob[]; largest: number; closed: boolean; aborted: boolean };
	// Set only if markup in a log's name ever ran.
	injected?: number;
	// Whether the next worker the page starts is given a module that does
	// not compile; which report a read of one byte removes.
	break_next_worker: boolean;
	remove_at: number;
	// Waits until holds() is true, for at most a minute.
	until(holds: () => boolean): Promise<void>;
}
