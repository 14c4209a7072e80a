// What the engines that can suspend a WebAssembly module while a promise
// settles offer, which TypeScript's own libraries do not yet declare.
declare namespace WebAssembly {
	class Suspending {
		constructor(imported: (...args: any[]) => unknown);
	}
	function promising(exported: Function): (...args: any[]) => Promise<unknown>;
}

// The file a user chooses to save in, where the browser offers the choice
// (Chromium), which TypeScript's own libraries do not yet declare.
interface Window {
	showSaveFilePicker?: (options: { suggestedName: string }) => Promise<{
		name: string;
		createWritable(): Promise<WritableStream<Uint8Array>>;
	}>;
}
